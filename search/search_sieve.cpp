// The sieve window of the nearest-prime search: 16,384 odd candidates.
//
// Sieve of Eratosthenes over an arithmetic progression: for every odd prime
// p below 65,536, with r = start mod p, the first offset whose candidate is
// divisible by p is k0 = (p + 1)/2 * ((p - r) mod p) mod p upward and
// k0 = (p + 1)/2 * r mod p downward ((p + 1)/2 is the inverse of 2 mod p);
// offsets k0, k0 + p, ... are crossed out. About one candidate in ten
// survives. The remainders come from for_each_remainder, which reads the
// limbs of start once per three or four primes.
#include "search/search_sieve.h"

#include <cstring>

#include "core/prime_u64.h"
#include "search/sieve_remainders.h"

namespace {

u32 first_divisible_offset(u32 p, u32 r, SearchDirection direction) {
    // steps * (p + 1)/2 mod p is steps/2 for an even steps and (steps + p)/2
    // for an odd one: halving mod p without a division.
    const u32 steps = direction == SearchDirection::down ? r : r == 0 ? 0 : p - r;
    return (steps & 1) == 0 ? steps / 2 : static_cast<u32>((static_cast<u64>(steps) + p) / 2);
}

}  // namespace

void sieve_search_window(const BigNum& start, SearchDirection direction, SearchWindow& window) {
    std::memset(window.survivor, 1, sizeof window.survivor);
    SmallPrimes primes = small_primes_65536();
    for_each_remainder(start, primes.p, primes.count, [&](int i, u32 r) {
        const u32 p = primes.p[i];
        for (u32 k = first_divisible_offset(p, r, direction); k < SEARCH_WINDOW; k += p)
            window.survivor[k] = 0;
    });
    // Branch-free listing: about one offset in ten survives, at random.
    int count = 0;
    for (int k = 0; k < SEARCH_WINDOW; ++k) {
        window.offset[count] = static_cast<std::uint16_t>(k);
        count += window.survivor[k];
    }
    window.count = count;
}

void drop_survivors_beyond_range(const BigNum& start, SearchWindow& window) {
    BigNum last = start;
    if (bn_add_small(last, 2 * static_cast<u64>(SEARCH_WINDOW - 1))) return;
    BigNum top;  // 2^4096 - 1
    top.len = MAX_BITS / 64;
    for (int i = 0; i < top.len; ++i) top.limb[i] = ~u64{0};
    // start is in range and within one window of the top, so the room is small.
    const u64 room = bn_sub(top, start).limb[0];
    int kept = 0;
    while (kept < window.count && window.offset[kept] <= room / 2) ++kept;
    window.count = kept;
}

bool search_candidate(const BigNum& start, SearchDirection direction, int k, BigNum& out) {
    out = start;
    const u64 step = 2 * static_cast<u64>(k);
    if (direction == SearchDirection::up) return bn_add_small(out, step);
    out = bn_sub(start, bn_from_u64(step));
    return true;
}
