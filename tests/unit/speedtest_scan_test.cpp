// scan_range with every method on every kernel path: the known ranges,
// block boundaries, the target stop, the pseudoprimes the tables strike
// out, and the ranges where the exact test takes over. The comparison with
// primesieve is in the oracle suite.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/splitmix64.h"
#include "speed_test_support.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr u64 BLOCK = 65536;
constexpr u64 TWO_31 = u64{1} << 31;
constexpr u64 TWO_32 = u64{1} << 32;
constexpr u64 TWO_38 = u64{1} << 38;

constexpr int ALL_METHODS[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int VECTOR_METHODS[] = {2, 3, 4, 5, 6};  // the ones whose kernels the feature limit changes

void expect_tally(const BlockTally& got, const BlockTally& want, const std::string& where) {
    EXPECT_EQ(got.count, want.count) << where;
    EXPECT_EQ(got.sum, want.sum) << where;
    EXPECT_EQ(got.last, want.last) << where;
}

}  // namespace

TEST(ScanRange, EveryMethodFindsTheKnownRangesOnEveryPath) {
    struct Known {
        u64 lo;
        u64 count;
        u64 sum;
    };
    const Known known[] = {{0, 155611, 156592635694ull}, {u64{1} << 35, 86219, 2962552888879509ull}};
    for (const FeatureLimit& f : FEATURE_LIMITS) {
        ScopedFeatureLimit limit(f.limit);
        for (const Known& k : known) {
            for (int method : ALL_METHODS) {
                // Methods 0, 1 and 7 use no vector kernel: once is enough.
                if (f.limit != SPEED_FEATURE_ALL && (method == 0 || method == 1 || method == 7)) continue;
                const BlockTally t = scan_range(k.lo, k.lo + (u64{1} << 21), 0, method);
                EXPECT_EQ(t.count, k.count) << f.name << ", " << range_text(k.lo, k.lo + (1 << 21), method);
                EXPECT_EQ(t.sum, k.sum) << f.name << ", " << range_text(k.lo, k.lo + (1 << 21), method);
            }
        }
    }
}

TEST(ScanRange, BlocksAtTheBoundariesMatchTheExactTest) {
    struct Range {
        u64 lo, hi;
        const char* why;
    };
    const Range ranges[] = {
        {0, BLOCK, "the first block: 2, then 3 to 13 the wheel clears"},
        {BLOCK * 255, BLOCK * 257, "around 4,093^2, where the pre-sieve stops being exact"},
        {TWO_31 - 2 * BLOCK, TWO_31 + 2 * BLOCK, "across 2^31, from the 32-bit kernels to the 64-bit"},
        {TWO_32 - BLOCK, TWO_32 + BLOCK, "across 2^32: 4,294,901,761 and 4,294,967,297, one from each table"},
        {TWO_38 - BLOCK, TWO_38, "the last block below 2^38 (last table entry 274,823,192,701)"},
        {TWO_38 - BLOCK, TWO_38 + BLOCK, "a range ending above 2^38: the exact test"},
        {u64{1} << 40, (u64{1} << 40) + BLOCK, "2^40, where the sieve's primes stop proving primality"},
        {(u64{1} << 62) - BLOCK, u64{1} << 62, "high in the 64-bit range"},
    };
    for (const Range& r : ranges) {
        const BlockTally want = reference_tally(r.lo, r.hi);
        for (const FeatureLimit& f : FEATURE_LIMITS) {
            ScopedFeatureLimit limit(f.limit);
            for (int method : ALL_METHODS) {
                if (f.limit != SPEED_FEATURE_ALL && (method == 0 || method == 1 || method == 7)) continue;
                expect_tally(scan_range(r.lo, r.hi, 0, method), want,
                             std::string(r.why) + ", " + f.name + ", " + range_text(r.lo, r.hi, method));
            }
        }
    }
}

TEST(ScanRange, PseudoprimesOfBothTablesAreNeverCounted) {
    // 2^32 - 65,535 (the largest below 2^32), 2^32 + 1 (the first above) and
    // the last below 2^38 pass the base-2 round; only the tables strike them.
    const u64 pseudoprimes[] = {4294901761ull, 4294967297ull, 274823192701ull, 2047, 1194649};
    for (u64 n : pseudoprimes) {
        const u64 lo = n / BLOCK * BLOCK;
        const BlockTally whole = reference_tally(lo, lo + BLOCK);
        // The target that would end on the pseudoprime if it were counted.
        const u64 target = reference_tally(lo, n).count + 1;
        const BlockTally next_prime = reference_tally(lo, lo + BLOCK, target);
        for (const FeatureLimit& f : FEATURE_LIMITS) {
            ScopedFeatureLimit limit(f.limit);
            for (int method : VECTOR_METHODS) {
                const std::string where =
                    std::to_string(n) + ", " + f.name + ", method " + std::to_string(method);
                expect_tally(scan_range(lo, lo + BLOCK, 0, method), whole, where);
                expect_tally(scan_range(lo, lo + BLOCK, target, method), next_prime, where);
            }
        }
    }
}

TEST(ScanRange, TargetStopsRightAfterThatPrime) {
    struct Case {
        u64 lo;
        u64 target;
        const char* why;
    };
    const Case cases[] = {
        {0, 1, "the prime 2 alone"},
        {0, 2, "then 3"},
        {0, 6, "13, the last prime the wheel clears"},
        {BLOCK, 1, "a block's first prime alone"},
        {TWO_31 - BLOCK, 2000, "deep into the last 32-bit block"},
        {TWO_32, 1, "4,294,967,311, past the pseudoprime 2^32 + 1"},
        {u64{1} << 37, 3000, "a 64-bit block"},
        {u64{1} << 45, 7, "above 2^38"},
    };
    for (const Case& c : cases) {
        const BlockTally want = reference_tally(c.lo, c.lo + 2 * BLOCK, c.target);
        ASSERT_EQ(want.count, c.target) << c.why;
        for (int method : ALL_METHODS) {
            const BlockTally t = scan_range(c.lo, c.lo + 2 * BLOCK, c.target, method);
            expect_tally(t, want, std::string(c.why) + ", method " + std::to_string(method));
        }
    }
    // A target beyond the range's primes counts them all.
    const BlockTally all = scan_range(BLOCK, 2 * BLOCK, 1000000, 3);
    EXPECT_EQ(all.count, reference_tally(BLOCK, 2 * BLOCK).count);
}

TEST(ScanRange, RandomBlocksBelow2To38AgreeAcrossMethods) {
    u64 state = 0x5eed0001;
    for (int trial = 0; trial < 12; ++trial) {
        const u64 block = splitmix64_next(state) % ((TWO_38 / BLOCK) - 2);
        const u64 lo = block * BLOCK;
        const u64 hi = lo + BLOCK * (1 + splitmix64_next(state) % 2);
        const u64 target = splitmix64_next(state) % 3 == 0 ? 1 + splitmix64_next(state) % 2000 : 0;
        const BlockTally want = reference_tally(lo, hi, target);
        for (int method : ALL_METHODS)
            expect_tally(scan_range(lo, hi, target, method), want,
                         range_text(lo, hi, method) + " target " + std::to_string(target));
    }
}

TEST(ScanRange, CountsTestedNumbers) {
    // Method 0 examines every odd number; the sieve tests none; the others
    // test the pre-sieve's survivors, which are the primes (and 1, left
    // out) in the first block.
    const BlockTally basic = scan_range(0, BLOCK, 0, 0);
    EXPECT_EQ(basic.tested, BLOCK / 2);
    EXPECT_EQ(scan_range(0, BLOCK, 0, 7).tested, 0u);
    const BlockTally round = scan_range(0, BLOCK, 0, 3);
    EXPECT_EQ(round.tested, round.count - 1);  // every odd prime, not 2
}

TEST(ScanRange, ThreadsScanningAtOnceGetTheSameTallies) {
    const u64 lo = (u64{1} << 36) + 40 * BLOCK;
    const BlockTally want = scan_range(lo, lo + 4 * BLOCK, 0, 5);
    std::vector<BlockTally> got(3);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back(
            [&got, i, lo] { got[i] = scan_range(lo, lo + 4 * BLOCK, 0, static_cast<int>(3 + i)); });
    for (std::thread& t : threads) t.join();
    for (const BlockTally& t : got) expect_tally(t, want, "threads");
}

TEST(ScanRange, EmptyOrUnknownGivesNothing) {
    EXPECT_EQ(scan_range(BLOCK, BLOCK, 0, 3).count, 0u);
    EXPECT_EQ(scan_range(0, BLOCK, 0, 8).count, 0u);
    EXPECT_EQ(scan_range(0, BLOCK, 0, -1).count, 0u);
}
