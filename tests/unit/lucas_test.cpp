// The strong Lucas test and the standalone Baillie-PSW test on BigNums.
#include "core/lucas.h"

#include <gtest/gtest.h>

#include <vector>

#include "bignum_values.h"
#include "core/miller_rabin.h"
#include "core/prime_u64.h"
#include "core/probable_prime.h"

using bignum_values::pow2;
using bignum_values::pow2_minus;
using bignum_values::pow2_plus;

TEST(LucasStrong, FindsExactlyTheKnownStrongLucasPseudoprimesBelow100000) {
    // The odd composites below 10^5 that pass the strong Lucas test with Selfridge's parameters.
    const std::vector<u64> known = {5459,  5777,  10877, 16109, 18971, 22499,
                                    24569, 25199, 40309, 58519, 75077, 97439};
    std::vector<u64> found;
    for (u64 n = 3; n < 100000; n += 2) {
        bool passes = lucas_strong(bn_from_u64(n), nullptr);
        bool prime = prime_test_u64(n);
        if (prime) {
            EXPECT_TRUE(passes) << "prime " << n;
        }
        if (passes && !prime) found.push_back(n);
    }
    EXPECT_EQ(found, known);
}

TEST(LucasStrong, AgreesWithThe64BitTestWhereThatOneApplies) {
    for (u64 n = 4489; n < 200000; n += 2) {
        if (!no_small_factor_u64(n)) continue;
        ASSERT_EQ(lucas_strong(bn_from_u64(n), nullptr), lucas_strong_u64(n)) << n;
    }
    for (u64 n : {18446744073709551557ull, 1194649ull, 12327121ull, 3215031751ull, 1122004669633ull})
        EXPECT_EQ(lucas_strong(bn_from_u64(n), nullptr), lucas_strong_u64(n)) << n;
}

TEST(LucasStrong, RejectsSquaresAndTrivialInputs) {
    BigNum p = pow2_plus(64, 13);
    EXPECT_FALSE(lucas_strong(bn_mul(p, p), nullptr)) << "(2^64 + 13)^2";
    BigNum m = pow2_minus(127, 1);
    EXPECT_FALSE(lucas_strong(bn_mul(m, m), nullptr)) << "(2^127 - 1)^2";
    EXPECT_FALSE(lucas_strong(bn_from_u64(1194649), nullptr)) << "1093^2";
    EXPECT_FALSE(lucas_strong(bn_from_u64(0), nullptr));
    EXPECT_FALSE(lucas_strong(bn_from_u64(1), nullptr));
    EXPECT_FALSE(lucas_strong(pow2(100), nullptr));
}

TEST(LucasStrong, PseudoprimesToBase2FailIt) {
    // 2^128 + 1 and 2^256 + 1, and composite Mersenne numbers, pass the base-2 round.
    for (BigNum n : {pow2_plus(128, 1), pow2_plus(256, 1), pow2_minus(523, 1), pow2_minus(1277, 1)}) {
        EXPECT_TRUE(mr_base2_bignum(n, nullptr)) << bn_bit_length(n);
        EXPECT_FALSE(lucas_strong(n, nullptr)) << bn_bit_length(n);
        EXPECT_FALSE(probable_prime_test(n)) << bn_bit_length(n);
    }
}

TEST(LucasStrong, AStopRequestReportsPassed) {
    CancelFlag cancel{1};
    EXPECT_TRUE(lucas_strong(pow2_plus(128, 1), &cancel));
    // 2^1277 - 1: n + 1 is a power of two, so all the work is in the final squarings.
    EXPECT_TRUE(lucas_strong(pow2_minus(1277, 1), &cancel));
}

TEST(ProbablePrimeTest, AnswersMersenneNumbersAndSmallEdges) {
    struct Case {
        BigNum n;
        bool prime;
    } cases[] = {
        {bn_from_u64(0), false},    {bn_from_u64(1), false},     {bn_from_u64(2), true},
        {bn_from_u64(5459), false},  // strong Lucas pseudoprimes fail the base-2 part
        {bn_from_u64(5777), false}, {bn_from_u64(10877), false}, {pow2_minus(64, 59), true},
        {pow2(64), false},          {pow2_plus(64, 13), true},   {pow2_minus(521, 1), true},
        {pow2_minus(607, 1), true}, {pow2_minus(523, 1), false}, {pow2_minus(1279, 1), true},
        {pow2_minus(89, 1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(probable_prime_test(c.n), c.prime) << bn_bit_length(c.n) << " bits";
}

TEST(MillerRabin, RoundsOnSmallModuliMatchTheStrongTestDefinition) {
    // 2047 = 23 * 89 is the smallest strong pseudoprime to base 2; 1373653 to bases 2 and 3.
    EXPECT_TRUE(mr_base2_bignum(bn_from_u64(2047), nullptr));
    EXPECT_FALSE(mr_base2_bignum(bn_from_u64(2049), nullptr));
    EXPECT_FALSE(mr_base2_bignum(bn_from_u64(5459), nullptr));
    EXPECT_FALSE(mr_base2_bignum(bn_from_u64(10), nullptr)) << "even";
    EXPECT_FALSE(mr_base2_bignum(bn_from_u64(1), nullptr));

    BigNum n = bn_from_u64(1373653);
    MontContext ctx;
    mont_init(ctx, n);
    SplitOdd split = bn_split_odd(n);
    EXPECT_TRUE(mr_round(ctx, bn_from_u64(2), split.d, split.s, nullptr));
    EXPECT_TRUE(mr_round(ctx, bn_from_u64(3), split.d, split.s, nullptr));
    EXPECT_FALSE(mr_round(ctx, bn_from_u64(5), split.d, split.s, nullptr));
    EXPECT_TRUE(mr_round(ctx, n, split.d, split.s, nullptr)) << "a base that is 0 mod n passes";
    EXPECT_TRUE(mr_round(ctx, bn_from_u64(1373652), split.d, split.s, nullptr)) << "n - 1 passes";
}

TEST(MillerRabin, AStopRequestReportsPassed) {
    BigNum n = pow2_minus(1024, 1);  // composite; bases 2 and 3 both expose it
    CancelFlag cancel{1};
    MontContext ctx;
    mont_init(ctx, n);
    SplitOdd split = bn_split_odd(n);
    EXPECT_TRUE(mr_base2(ctx, split.d, split.s, &cancel));
    EXPECT_TRUE(mr_round(ctx, bn_from_u64(3), split.d, split.s, &cancel));
    CancelFlag clear{0};
    EXPECT_FALSE(mr_base2(ctx, split.d, split.s, &clear));
    EXPECT_FALSE(mr_round(ctx, bn_from_u64(3), split.d, split.s, &clear));
}
