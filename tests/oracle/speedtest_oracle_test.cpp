// The speed-test methods against primesieve (count, sum, last prime, and the
// target stop) on every processor feature level, and the table of base-2
// strong pseudoprimes from 2^32 to 2^38 against GMP.
#include <gmp.h>
#include <gtest/gtest.h>

#include <primesieve.hpp>
#include <string>
#include <vector>

#include "core/splitmix64.h"
#include "core/u128.h"
#include "speedtest/scan_range.h"
#include "speedtest/speed_kernels.h"
#include "speedtest/spsp2_table38.h"

namespace {

constexpr u64 BLOCK = 65536;
constexpr u64 TWO_32 = u64{1} << 32;
constexpr u64 TWO_38 = u64{1} << 38;
constexpr int METHODS[] = {0, 1, 2, 3, 4, 5, 7};

struct FeatureLevel {
    int limit;
    const char* name;
};
constexpr FeatureLevel LEVELS[] = {
    {SPEED_FEATURE_ALL, "every feature of this processor"},
    {SPEED_FEATURE_AVX2 | SPEED_FEATURE_FMA, "no AVX-512"},
    {SPEED_FEATURE_AVX2, "no AVX-512, no FMA"},
    {0, "no AVX2, AVX-512 or FMA"},
};

class ScopedLimit {
public:
    explicit ScopedLimit(int limit) : saved_(speed_feature_limit.load()) { speed_feature_limit.store(limit); }
    ~ScopedLimit() { speed_feature_limit.store(saved_); }

private:
    int saved_;
};

// primesieve's primes of [lo, hi), stopping after the target-th when target != 0.
BlockTally primesieve_tally(u64 lo, u64 hi, u64 target = 0) {
    BlockTally t;
    primesieve::iterator it(lo, hi);
    for (u64 p = it.next_prime(); p < hi; p = it.next_prime()) {
        ++t.count;
        t.sum += p;
        t.last = p;
        if (t.count == target) break;
    }
    return t;
}

std::string where(u64 lo, u64 hi, u64 target, int method, const FeatureLevel& level) {
    return "[" + std::to_string(lo) + ", " + std::to_string(hi) + ") target " + std::to_string(target) +
           ", method " + std::to_string(method) + ", " + level.name;
}

void expect_methods_match(u64 lo, u64 hi, u64 target) {
    const BlockTally want = primesieve_tally(lo, hi, target);
    for (const FeatureLevel& level : LEVELS) {
        ScopedLimit limit(level.limit);
        for (int method : METHODS) {
            const BlockTally got = scan_range(lo, hi, target, method);
            const std::string at = where(lo, hi, target, method, level);
            EXPECT_EQ(got.count, want.count) << at;
            EXPECT_EQ(got.sum, want.sum) << at;
            EXPECT_EQ(got.last, want.last) << at;
        }
    }
}

// The strong base-2 test by GMP's modular power.
bool gmp_strong_base2(u64 n) {
    mpz_t m, d, x, minus_one;
    mpz_inits(m, d, x, minus_one, nullptr);
    mpz_set_ui(m, n);
    mpz_sub_ui(minus_one, m, 1);
    const unsigned long s = mpz_scan1(minus_one, 0);
    mpz_tdiv_q_2exp(d, minus_one, s);
    mpz_set_ui(x, 2);
    mpz_powm(x, x, d, m);
    bool pass = mpz_cmp_ui(x, 1) == 0 || mpz_cmp(x, minus_one) == 0;
    for (unsigned long i = 1; i < s && !pass; ++i) {
        mpz_powm_ui(x, x, 2, m);
        pass = mpz_cmp(x, minus_one) == 0;
    }
    mpz_clears(m, d, x, minus_one, nullptr);
    return pass;
}

bool gmp_composite(u64 n) {
    mpz_t m;
    mpz_init_set_ui(m, n);
    const bool composite = mpz_probab_prime_p(m, 30) == 0;  // 0 is certain
    mpz_clear(m);
    return composite;
}

}  // namespace

TEST(SpeedMethodsOracle, EveryMethodCountsTheKnownRangesLikePrimesieve) {
    expect_methods_match(0, u64{1} << 21, 0);
    expect_methods_match(u64{1} << 35, (u64{1} << 35) + (u64{1} << 21), 0);
}

TEST(SpeedMethodsOracle, RandomBlocksAtRandomHeightsBelow2To38) {
    u64 state = 0x0DDBA11;
    for (int trial = 0; trial < 10; ++trial) {
        // Heights spread over the bit lengths 17..38, so both kernels and both tables are met.
        const int bits = 17 + static_cast<int>(splitmix64_next(state) % 22);
        const u64 top = (u64{1} << bits) - 2 * BLOCK;
        const u64 lo = splitmix64_next(state) % top / BLOCK * BLOCK;
        const u64 hi = lo + BLOCK * (1 + splitmix64_next(state) % 2);
        const u64 target = trial % 3 == 2 ? 1 + splitmix64_next(state) % 3000 : 0;
        expect_methods_match(lo, hi, target);
    }
}

TEST(SpeedMethodsOracle, TheTableOfPseudoprimesAbove2To32) {
    ASSERT_EQ(SPSP2_38_COUNT, 10792);
    EXPECT_EQ(SPSP2_38_TABLE[0], 4294967297ull);
    EXPECT_EQ(SPSP2_38_TABLE[SPSP2_38_COUNT - 1], 274823192701ull);
    // Every entry: ascending, odd, inside (2^32, 2^38), composite, and passing the round.
    for (int i = 0; i < SPSP2_38_COUNT; ++i) {
        const u64 n = SPSP2_38_TABLE[i];
        ASSERT_TRUE(n > TWO_32 && n < TWO_38 && (n & 1) == 1) << n;
        if (i > 0) {
            ASSERT_LT(SPSP2_38_TABLE[i - 1], n);
        }
        ASSERT_TRUE(gmp_composite(n)) << n;
        ASSERT_TRUE(gmp_strong_base2(n)) << n;
    }
    // No pseudoprime is missing from four windows: at 2^32, around an entry
    // in the middle, up to the last entry, and one with none; every odd
    // composite there that passes the round must be listed.
    constexpr u64 WIDTH = u64{1} << 20;
    const u64 windows[] = {TWO_32, SPSP2_38_TABLE[5000] / 2 * 2 - WIDTH / 2, 274823192702ull - WIDTH,
                           u64{1} << 35};
    std::size_t total = 0;
    for (u64 lo : windows) {
        std::vector<u64> found;
        for (u64 n = lo + 1; n < lo + WIDTH; n += 2)
            if (gmp_strong_base2(n) && gmp_composite(n)) found.push_back(n);
        std::vector<u64> listed;
        for (int i = 0; i < SPSP2_38_COUNT; ++i)
            if (SPSP2_38_TABLE[i] > lo && SPSP2_38_TABLE[i] < lo + WIDTH) listed.push_back(SPSP2_38_TABLE[i]);
        EXPECT_EQ(found, listed) << "window from " << lo;
        total += found.size();
    }
    EXPECT_GE(total, 3u);
}
