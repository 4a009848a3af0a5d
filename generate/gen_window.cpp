// One sieve window of random-prime generation.
//
// Candidates are c_i = s + u*i for i = 0 .. 8,191 (u = 2, or 4 for the q of
// a safe prime, which keeps q = 3 mod 4 and so p = 2q + 1 = 7 mod 8). For
// every odd prime w below the sieve bound (2^16 to 2^20 by size,
// sieve_primes.cpp), with r = s mod w, c_i is divisible by w exactly when
// i = (w - r) * u^-1 (mod w); for a safe prime 2c_i + 1 is divisible by w
// when c_i = (w - 1)/2 (mod w), that is when i = ((w - 1)/2 - r) * u^-1
// (mod w). Sieving q and 2q + 1 together (Wiener, "Safe prime generation
// with a combined sieve", IACR ePrint 2003/186) leaves about one candidate
// in 150 of the window for the base-2 rounds at 2^16 (one in 200 at 2^19)
// instead of one in ten. The remainders of s are taken for three or four
// primes at once through their product below 2^64. Every window starts at
// a fresh random point, so a safe prime (rare next to the window's length)
// is found about as often as any other of its size, whatever the gap
// before it.
#include "generate/gen_window.h"

#include <cstring>

#include "core/miller_rabin.h"
#include "generate/sieve_primes.h"

namespace {

constexpr u64 FERMAT_65537 = 65537;
constexpr u64 INVERSE_OF_2_MOD_65537 = 32769;

// Calls visit(w, s mod w) for every odd prime w below the bound.
template <typename Visit>
void for_each_remainder(const BigNum& s, std::uint32_t bound, Visit visit) {
    const SievePrimes primes = gen_sieve_primes();
    int count = 0;
    while (count < primes.count && primes.p[count] < bound) ++count;
    int first = 0;
    while (first < count) {
        u64 product = primes.p[first];
        int end = first + 1;
        while (end < count && product <= UINT64_MAX / primes.p[end]) product *= primes.p[end++];
        const u64 r = bn_mod_small(s, product);
        for (int i = first; i < end; ++i) visit(u64{primes.p[i]}, r % primes.p[i]);
        first = end;
    }
}

void clear_progression(unsigned char* survivor, u64 first, u64 w) {
    for (u64 i = first; i < static_cast<u64>(GEN_WINDOW); i += w) survivor[i] = 0;
}

bool stopping(const GenerationJob& job, const CancelFlag& stop) {
    return cancel_requested(&stop) || gen_stopping(job);
}

}  // namespace

bool gen_window_start(GenerationJob& job, int bits, int kind, BigNum& start) {
    const int g = kind == GEN_SAFE ? bits - 1 : bits;
    const int words = (g + 63) / 64;
    start = BigNum{};
    if (!gen_random_words(job, start.limb, words)) {
        start = BigNum{};
        return false;
    }
    const int top = g % 64;
    if (top != 0) start.limb[words - 1] &= (u64{1} << top) - 1;
    auto set_bit = [&](int b) { start.limb[b / 64] |= u64{1} << (b % 64); };
    set_bit(g - 1);
    set_bit(0);
    if (kind == GEN_RSA) set_bit(g - 2);
    if (kind == GEN_SAFE) set_bit(1);
    start.len = words;
    bn_normalise(start);
    return true;
}

void gen_window_sieve(const BigNum& start, int kind, std::uint32_t bound, unsigned char* survivor) {
    std::memset(survivor, 1, GEN_WINDOW);
    const bool safe = kind == GEN_SAFE;
    for_each_remainder(start, bound, [&](u64 w, u64 r) {
        const u64 half = (w + 1) / 2;                       // 2^-1 mod w
        const u64 inverse = safe ? half * half % w : half;  // u^-1 mod w
        clear_progression(survivor, (w - r) % w * inverse % w, w);
        if (safe) clear_progression(survivor, (w + (w - 1) / 2 - r) % w * inverse % w, w);
    });
    if (kind == GEN_RSA) {
        // s + 2i = 1 (mod 65,537) would put 65,537 into p - 1, and e = 65,537 could not be used.
        const u64 r = bn_mod_small(start, FERMAT_65537);
        const u64 i = (1 + FERMAT_65537 - r) % FERMAT_65537 * INVERSE_OF_2_MOD_65537 % FERMAT_65537;
        if (i < static_cast<u64>(GEN_WINDOW)) survivor[i] = 0;
    }
}

GenWindowResult gen_window(GenerationJob& job, int bits, int kind, const BigNum& start,
                           const CancelFlag& stop, BigNum& out) {
    thread_local unsigned char survivor[GEN_WINDOW];
    GenWindowResult result;
    const int g = kind == GEN_SAFE ? bits - 1 : bits;
    gen_window_sieve(start, kind, gen_sieve_bound(g), survivor);
    const u64 step = static_cast<u64>(gen_window_step(kind));
    for (int i = 0; i < GEN_WINDOW; ++i) {
        if (survivor[i] == 0) continue;
        if (stopping(job, stop)) return result;
        BigNum c = start;
        bn_add_small(c, step * static_cast<u64>(i));
        if (bn_bit_length(c) != g) return result;  // the progression has left the size
        ++result.tried;
        if (!mr_base2_bignum(c, &job.cancel)) continue;
        if (kind == GEN_SAFE) {
            BigNum p = c;
            bn_mul_add_small(p, 2, 1);
            if (!mr_base2_bignum(p, &job.cancel)) continue;
        }
        if (stopping(job, stop)) return result;  // a stopped round reports "passed"
        out = c;
        result.found = true;
        return result;
    }
    return result;
}
