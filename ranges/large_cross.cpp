// Above (2^25 + 1)^2 the table's sieve leaves composites whose least prime
// factor is above 2^25. Testing each survivor costs about a microsecond
// and about 3 % of all numbers survive; crossing out by every prime up to
// the square root instead costs a sieve of the primes themselves (from 2^25
// to sqrt(last), found by a range count of their own, one pass per block)
// and a few hits per prime. For a wide block that is far cheaper: at 10^18
// the block's primes come from a count of [2^25, 10^9], while its 125
// million numbers hold about 4 million survivors to test.
//
// The crossing visits each prime's multiples p * q with q prime to 30 (the
// others are not on the wheel), q from max(p, ceil(first / p)) on.
#include "ranges/large_cross.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ranges/range_memory.h"

namespace {

// The cost model of large_cross_pays, from measurements on one core: a
// survivor's exact test takes about as long as sieving 1,500 numbers of the
// primes' own count, and e^-gamma / ln 2^25 = 3.24 % of the numbers survive
// the table's sieve.
constexpr double SURVIVOR_SHARE = 0.0324;
constexpr double SIEVED_NUMBERS_PER_TEST = 1500;

constexpr int W[8] = {1, 7, 11, 13, 17, 19, 23, 29};

constexpr std::array<u8, 30> make_bit_of() {
    std::array<u8, 30> t{};
    for (int r = 0; r < 30; ++r) t[r] = static_cast<u8>(wheel_bit(r) < 0 ? 0 : wheel_bit(r));
    return t;
}
constexpr std::array<u8, 30> BIT_OF = make_bit_of();  // of the residues prime to 30

// The distance from r to the next residue prime to 30 (0 when r is one).
constexpr std::array<u8, 30> make_to_wheel() {
    std::array<u8, 30> t{};
    for (int r = 0; r < 30; ++r) {
        int d = 0;
        while (wheel_bit((r + d) % 30) < 0) ++d;
        t[r] = static_cast<u8>(d);
    }
    return t;
}
constexpr std::array<u8, 30> TO_WHEEL = make_to_wheel();

// A hit is a wheel byte of the block and the bit to clear, packed as
// byte << 3 | bit. Hits wait in the bucket of their segment and are applied
// a bucket at a time: a prime above 2^25 hits a 4 MiB block only once or
// twice, at places all over it, and applied at once those stores miss the
// cache (measured: four fifths of the crossing's time).
constexpr int BUCKET_SHIFT = 18;  // a bucket per 256 KiB of the block
constexpr int BUCKETS_MAX = static_cast<int>(LARGE_CROSS_BLOCK_MAX >> BUCKET_SHIFT);
constexpr u32 BUCKET_HITS = 4096;

struct Block {
    u8* bits;
    u64 first_byte;
    u64 first;  // value of the block's first byte (30 * first_byte)
    u64 last;   // last value crossed
    u64 origin;
    int buckets;
    u32 fill[BUCKETS_MAX];
    u32* hits;  // buckets * BUCKET_HITS
};

void apply_hits(Block& b) {
    for (int k = 0; k < b.buckets; ++k) {
        const u32* hit = b.hits + static_cast<std::size_t>(k) * BUCKET_HITS;
        for (u32 i = 0; i < b.fill[k]; ++i) b.bits[hit[i] >> 3] &= static_cast<u8>(~(1u << (hit[i] & 7)));
        b.fill[k] = 0;
    }
}

// q0 := the least multiple count with p * q0 >= first (a double estimate,
// corrected: exact, without a 64-bit division per prime).
u64 ceil_quotient(u64 first, u64 p) {
    u64 q = static_cast<u64>(static_cast<double>(first) / static_cast<double>(p));
    while (q > 0 && static_cast<u128>(q) * p >= first + static_cast<u128>(p)) --q;
    while (static_cast<u128>(q) * p < first) ++q;
    return q;
}

void cross_multiples(void* user, u64 offset) {
    Block& b = *static_cast<Block*>(user);
    const u64 p = b.origin + offset;
    u64 q = std::max(p, ceil_quotient(b.first, p));
    q += TO_WHEEL[q % 30];
    if (static_cast<u128>(p) * q > b.last) return;  // most primes miss a block narrower than themselves
    u64 turn = q / 30;
    int step = BIT_OF[q % 30];
    for (;;) {
        const u128 product = static_cast<u128>(p) * q;
        if (product > b.last) return;
        const u64 m = static_cast<u64>(product);
        const u64 byte = m / 30 - b.first_byte;
        const int bucket = static_cast<int>(byte >> BUCKET_SHIFT);
        if (b.fill[bucket] == BUCKET_HITS) apply_hits(b);
        b.hits[static_cast<std::size_t>(bucket) * BUCKET_HITS + b.fill[bucket]++] =
            static_cast<u32>(byte << 3) | BIT_OF[m % 30];
        if (++step == 8) {
            step = 0;
            ++turn;
        }
        q = 30 * turn + W[step];
    }
}

}  // namespace

bool large_cross_pays(u64 a, u64 b) {
    const double root = std::sqrt(static_cast<double>(b));
    const double sieved = root - static_cast<double>(SIEVE_PRIME_LIMIT);
    const double tests = (static_cast<double>(b - a) + 1) * SURVIVOR_SHARE;
    return tests * SIEVED_NUMBERS_PER_TEST > sieved;
}

RangeStatus cross_large_primes(u8* block, u64 first_byte, std::size_t bytes, u64 last,
                               const CancelFlag* cancel) {
    const u64 root = isqrt_u64(last);
    if (root <= SIEVE_PRIME_LIMIT) return RangeStatus::done;
    RangeContext primes;
    if (!range_setup(primes, bn_from_u64(SIEVE_PRIME_LIMIT), bn_from_u64(root), cancel))
        return RangeStatus::no_memory;
    const int buckets = static_cast<int>((bytes - 1) >> BUCKET_SHIFT) + 1;
    auto* hits = static_cast<u32*>(
        range_allocate(sizeof(u32) * BUCKET_HITS * static_cast<std::size_t>(buckets), RangeBuffer::segment));
    if (hits == nullptr) return RangeStatus::no_memory;
    const u128 block_end = static_cast<u128>(WHEEL) * (first_byte + bytes) - 1;
    Block b{block,
            first_byte,
            WHEEL * first_byte,
            block_end < last ? static_cast<u64>(block_end) : last,
            SIEVE_PRIME_LIMIT,
            buckets,
            {},
            hits};
    RangeTally tally;
    const RangeStatus status = range_count(primes, 0, primes.width, tally, cross_multiples, &b);
    apply_hits(b);
    range_release(hits);
    return status;
}
