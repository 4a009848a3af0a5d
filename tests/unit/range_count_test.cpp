// Counting a range: known answers on each path, every small range against
// the plain reference, windows at the bounds between the tests and the
// sieve's segments, pieces joined against the whole, the method chosen at
// each bound, cancel, and the failures for want of memory.
#include <gtest/gtest.h>

#include <vector>

#include "core/probable_prime.h"
#include "range_values.h"
#include "ranges/range_job.h"
#include "ranges/range_memory.h"

using namespace range_test;

namespace {

TEST(RangeCount, KnownRangesOnEachPath) {
    const struct {
        const char* from;
        const char* to;
        const char* want;
    } cases[] = {
        {"1", "100", "count 25, twins 8, gap 8 at +88, first +1, last +96"},
        {"1", "1000000", "count 78498, twins 8169, gap 114 at +492112, first +1, last +999982"},
        // The top of the 64-bit range: sieve to 2^25, then the exact test.
        {"18446744073709000000", "18446744073709551615",
         "count 12352, twins 361, gap 420 at +503107, first +69, last +551557"},
        // Above 2^64: Baillie-PSW on the survivors.
        {"100000000000000000000000000000", "100000000000000000000000100000",
         "count 1587, twins 37, gap 420 at +36231, first +319, last +99999"},
    };
    for (const auto& c : cases) {
        const Counted got = count(big(c.from), big(c.to));
        ASSERT_EQ(got.status, RangeStatus::done) << c.from;
        EXPECT_EQ(summary(got.tally), c.want) << c.from << ".." << c.to;
    }
}

TEST(RangeCount, EverySmallRangeMatchesTheReference) {
    int ranges = 0;
    for (u64 from = 0; from <= 64; ++from)
        for (u64 to = from; to <= 140; ++to, ++ranges)
            ASSERT_EQ(summary(count(from, to).tally), summary(reference(from, to))) << from << ".." << to;
    EXPECT_GT(ranges, 5000);
}

// Windows around the places where the method or the sieve changes.
TEST(RangeCount, WindowsAtBoundsMatchTheReference) {
    const u64 root = EXACT_SIEVE_ROOT_MAX + 1;
    const struct {
        const char* where;
        u64 from;
        u64 width;
    } cases[] = {
        {"first segment's end (262,144 wheel bytes)", 7864320 - 3000, 6000},
        {"second segment's end", 2 * 7864320 - 3000, 6000},
        {"2^32", (1ull << 32) - 4000, 8000},
        {"the four-base bound of the 64-bit test", FOUR_BASE_BOUND - 4000, 8000},
        {"(2^25 + 1)^2, where the tests begin", root * root - 5000, 10000},
        // Composites whose least prime factor is above the table: crossed out
        // by the primes above 2^25 (near the square root) or tested (far above).
        {"the square of the first prime above 2^25", 33554467ull * 33554467ull - 3000, 6000},
        {"two primes above 2^25", 33554467ull * 33554473ull - 3000, 6000},
        {"the square of the largest prime below 2^32", 4294967291ull * 4294967291ull - 3000, 6000},
        {"2^63", (1ull << 63) - 3000, 6000},
        {"2^64 - 1", ~0ull - 6000, 6000},
    };
    for (const auto& c : cases) {
        const Counted got = count(c.from, c.from + c.width);
        ASSERT_EQ(got.status, RangeStatus::done) << c.where;
        ASSERT_GT(got.tally.count, 0u) << c.where;
        EXPECT_EQ(summary(got.tally), summary(reference(c.from, c.from + c.width))) << c.where;
    }
}

TEST(RangeCount, NumbersBelowSevenAndSingleNumbers) {
    const struct {
        u64 from, to;
        const char* want;
    } cases[] = {
        {0, 0, "count 0, twins 0, gap 0 at +0, first +0, last +0"},
        {1, 1, "count 0, twins 0, gap 0 at +0, first +0, last +0"},
        {2, 2, "count 1, twins 0, gap 0 at +0, first +0, last +0"},
        {0, 2, "count 1, twins 0, gap 0 at +0, first +2, last +2"},
        {2, 3, "count 2, twins 0, gap 1 at +0, first +0, last +1"},
        {3, 7, "count 3, twins 2, gap 2 at +0, first +0, last +4"},
        {97, 97, "count 1, twins 0, gap 0 at +0, first +0, last +0"},
        {90, 96, "count 0, twins 0, gap 0 at +0, first +0, last +0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(count(c.from, c.to).tally), c.want) << c.from << ".." << c.to;
}

// A piece's twins and gaps join only its own primes; joined in order the
// pieces give the whole count (a pair or gap across a boundary once).
TEST(RangeCount, PiecesJoinToTheWhole) {
    const struct { u64 from, to; } ranges[] = {{0, 20000}, {1, 100}, {1000000000000ull, 1000000030000ull}};
    const u64 piece_sizes[] = {1, 2, 3, 12, 30, 89, 90, 1000, 7864320};
    for (const auto& r : ranges) {
        const Counted whole = count(r.from, r.to);
        for (u64 size : piece_sizes) {
            const u64 width = r.to - r.from;
            std::vector<RangeTally> pieces(width / size + 1);
            ASSERT_EQ(range_count_pieces(whole.context, 0, width, size, pieces.data(), nullptr, nullptr),
                      RangeStatus::done);
            RangeTally joined;
            std::vector<u64> list(RANGE_LIST_MAX);
            range_join(pieces.data(), pieces.size(), joined, list.data());
            EXPECT_EQ(summary(joined), summary(whole.tally))
                << r.from << ".." << r.to << " in pieces of " << size;
        }
    }
    // 1..100 in pieces of 12: (11, 13) lies across the first boundary, so the
    // first piece has only (3, 5) and (5, 7).
    const Counted c = count(1, 100);
    std::vector<RangeTally> pieces(9);
    range_count_pieces(c.context, 0, 99, 12, pieces.data(), nullptr, nullptr);
    EXPECT_EQ(summary(pieces[0]), "count 5, twins 2, gap 4 at +6, first +1, last +10");
    EXPECT_EQ(summary(pieces[1]), "count 4, twins 1, gap 4 at +12, first +12, last +22");  // 13 .. 23
}

TEST(RangeSetup, ChoosesTheMethodAtEachBound) {
    const u64 root = EXACT_SIEVE_ROOT_MAX + 1;
    const struct {
        BigNum to;
        int big, exact, sieve_count;
    } cases[] = {
        {bn_from_u64(0), 0, 1, 0},
        {bn_from_u64(100), 0, 1, 4},
        {bn_from_u64(root * root - 1), 0, 1, SIEVE_PRIME_COUNT},
        {bn_from_u64(root * root), 0, 0, SIEVE_PRIME_COUNT},
        {bn_from_u64(~0ull), 0, 0, SIEVE_PRIME_COUNT},
        {big("18446744073709551616"), 1, 0, 295947},  // 2^64: primes below 2^22
        {bn_sub(bn_mul(big("340282366920938463463374607431768211456"),
                       big("340282366920938463463374607431768211456")),
                bn_from_u64(1)),
         1, 0, 295947},  // 2^256 - 1 (256 bits)
        {bn_mul(big("340282366920938463463374607431768211456"),
                big("340282366920938463463374607431768211456")),
         1, 0, 23000},  // 2^256 (257 bits): primes below 2^18
    };
    for (const auto& c : cases) {
        RangeContext ctx;
        ASSERT_TRUE(range_setup(ctx, bn_from_u64(0), c.to, nullptr));
        EXPECT_EQ(ctx.big, c.big) << bn_bit_length(c.to) << " bits";
        EXPECT_EQ(ctx.exact_by_sieve, c.exact) << bn_bit_length(c.to) << " bits";
        EXPECT_EQ(ctx.sieve_count, c.sieve_count) << bn_bit_length(c.to) << " bits";
    }
    BigNum over_1024 = bn_from_u64(1);
    for (int i = 0; i < 1024; ++i) over_1024 = bn_add(over_1024, over_1024);
    RangeContext ctx;
    ASSERT_TRUE(range_setup(ctx, over_1024, over_1024, nullptr));
    EXPECT_EQ(ctx.sieve_count, 6542);  // primes below 2^16
}

TEST(RangeCount, CancelStopsTheCount) {
    CancelFlag cancel{1};
    EXPECT_EQ(count(bn_from_u64(0), bn_from_u64(100000), &cancel).status, RangeStatus::stopped);
    EXPECT_EQ(count(big("100000000000000000000"), big("100000000000000001000"), &cancel).status,
              RangeStatus::stopped);
}

// Above 2^64 a test that sees the stop request reads as passed: the count
// must stop there and never take that number for a prime.
struct StopAfter {
    CancelFlag cancel{0};
    BigNum from;
    int limit = 0;
    std::vector<u64> seen;
};

void stop_after(void* user, u64 offset) {
    auto* s = static_cast<StopAfter*>(user);
    s->seen.push_back(offset);
    if (static_cast<int>(s->seen.size()) == s->limit) s->cancel.store(1);
}

TEST(RangeCount, AStoppedCountAboveTwoToThe64TakesNoUntestedNumber) {
    StopAfter s;
    s.from = big("1000000000000000000000000");
    s.limit = 5;
    const Counted got = count(s.from, big("1000000000000000000010000"), &s.cancel, stop_after, &s);
    EXPECT_EQ(got.status, RangeStatus::stopped);
    ASSERT_EQ(s.seen.size(), 5u);
    for (u64 offset : s.seen) {
        BigNum n = s.from;
        bn_add_small(n, offset);
        EXPECT_TRUE(probable_prime_test(n)) << "+" << offset;
    }
}

TEST(RangeCount, MissingMemoryIsAFailureNotACount) {
    inject_range_allocation_fault(RangeBuffer::segment);
    EXPECT_EQ(count(0, 1000).status, RangeStatus::no_memory);
    inject_range_allocation_fault(RangeBuffer::segment, 1);  // the second buffer of the path
    EXPECT_EQ(count(big("100000000000000000000"), big("100000000000000000100")).status,
              RangeStatus::no_memory);
    clear_range_allocation_faults();

    // Without its table of sieving primes nothing can be counted.
    sieve_primes_forget();
    inject_range_allocation_fault(RangeBuffer::sieve_table);
    RangeContext ctx;
    EXPECT_FALSE(range_setup(ctx, bn_from_u64(0), bn_from_u64(100), nullptr));
    clear_range_allocation_faults();
    EXPECT_TRUE(
        range_setup(ctx, bn_from_u64(0), bn_from_u64(100), nullptr));  // built again once there is memory
    EXPECT_EQ(count(1, 100).tally.count, 25u);
}

// The table grows as counts need it and never changes what a count holds;
// even the smallest count gets the small primes the sieves index directly.
TEST(SievePrimes, GrowsOnDemandFromTheFirstSegment) {
    sieve_primes_forget();
    const SievePrimes first = sieve_primes(0);
    ASSERT_EQ(first.count, 12251);  // the primes below 131,072
    EXPECT_EQ(first.prime[first.count - 1], 131071u);
    const SievePrimes million = sieve_primes(1000000);
    EXPECT_EQ(sieve_primes_up_to(million, 1000000), 78498);
    const SievePrimes all = sieve_primes();
    ASSERT_EQ(all.count, SIEVE_PRIME_COUNT);
    EXPECT_EQ(all.prime[all.count - 1], 33554393u);
    EXPECT_EQ(all.prime, first.prime);  // extended in place
    for (int i : {0, 2, 3, 15, 12250}) EXPECT_EQ(all.wheel[i], first.wheel[i]) << "entry " << i;
    EXPECT_EQ(count(0, 0).tally.count, 0u);
    EXPECT_EQ(count(0, 2).tally.count, 1u);
}

}  // namespace
