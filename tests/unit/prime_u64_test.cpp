// Exact primality below 2^64: the known hard cases, agreement with a plain
// sieve below 2^20, the committed table of base-2 pseudoprimes and the
// small-primes table. Wider ranges and random values are checked against
// primesieve and GMP in the oracle suite.
#include "core/prime_u64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "core/spsp2_table.h"

namespace {

std::vector<unsigned char> plain_sieve(u32 limit) {
    std::vector<unsigned char> prime(limit, 1);
    prime[0] = prime[1] = 0;
    for (u32 p = 2; p * p < limit; ++p)
        if (prime[p])
            for (u32 k = p * p; k < limit; k += p) prime[k] = 0;
    return prime;
}

}  // namespace

TEST(PrimeTestU64, KnownHardCases) {
    struct Case {
        u64 n;
        bool prime;
        const char* why;
    };
    const Case cases[] = {
        {0, false, "zero"},
        {1, false, "one"},
        {2, true, "even prime"},
        {3, true, "smallest odd prime"},
        {61, true, "last trial prime"},
        {63, false, "below 64, composite"},
        {67, true, "first prime above the mask"},
        {4489, false, "67^2, first square past trial division"},
        {4493, true, "first prime past trial division bound"},
        {2047, false, "smallest base-2 pseudoprime"},
        {561, false, "Carmichael"},
        {1194649, false, "1093^2, in the table"},
        {12327121, false, "3511^2, in the table"},
        {3215031751ull, false, "Carmichael passing bases 2, 3, 5, 7"},
        {4294901761ull, false, "last table entry"},
        {4294967291ull, true, "largest prime below 2^32"},
        {4294967297ull, false, "641 * 6700417"},
        {4294967311ull, true, "smallest prime above 2^32"},
        {1122004669633ull, false, "passes the four bases"},
        {1122004669632ull, false, "four-base bound itself (even)"},
        {3825123056546413051ull, false, "passes bases 2..23"},
        {0xFFFFFFFFFFFFFFC5ull, true, "2^64 - 59"},
        {0xFFFFFFFFFFFFFFFFull, false, "2^64 - 1"},
        {0xFFFFFFFFFFFFFFFDull, false, "2^64 - 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prime_test_u64(c.n), c.prime) << c.n << " (" << c.why << ")";
        EXPECT_EQ(prime_test_u64_7bases(c.n), c.prime) << c.n << " (" << c.why << ")";
        EXPECT_EQ(bpsw_u64(c.n), c.prime) << c.n << " (" << c.why << ")";
    }
}

TEST(PrimeTestU64, AllThreeTestsAgreeWithASieveBelow2To20) {
    const u32 limit = 1u << 20;
    const std::vector<unsigned char> prime = plain_sieve(limit);
    for (u32 n = 0; n < limit; ++n) {
        const bool want = prime[n] != 0;
        ASSERT_EQ(prime_test_u64(n), want) << n;
        ASSERT_EQ(prime_test_u64_7bases(n), want) << n;
        ASSERT_EQ(bpsw_u64(n), want) << n;
    }
}

TEST(MrBase2, ThirtyTwoAndSixtyFourBitRoundsAgree) {
    for (u32 n = 3; n < (1u << 20); n += 2) ASSERT_EQ(mr_base2_u32(n), mr_base2_u64(n)) << n;
    for (u32 n = 0xFFFFFFFFu; n > 0xFFFFFFFFu - 100000; n -= 2)
        ASSERT_EQ(mr_base2_u32(n), mr_base2_u64(n)) << n;
    EXPECT_TRUE(mr_base2_u64(1));
    EXPECT_TRUE(mr_base2_u64(2));
}

TEST(LucasStrongU64, SquaresAndPseudoprimesOfEachTest) {
    // Strong Lucas pseudoprimes fail base 2; base-2 pseudoprimes fail Lucas.
    // Several have factors below 61 (5459 = 53 * 103): the test must not rely
    // on trial division having run first.
    for (u64 n : {5459u, 5777u, 10877u, 16109u, 18971u, 22499u, 24569u, 25199u, 40309u, 58519u}) {
        EXPECT_TRUE(lucas_strong_u64(n)) << n;
        EXPECT_FALSE(mr_base2_u64(n)) << n;
    }
    for (u64 n : {2047u, 3277u, 4033u, 4681u, 8321u}) {
        EXPECT_FALSE(lucas_strong_u64(n)) << n;
        EXPECT_TRUE(mr_base2_u64(n)) << n;
    }
    // No D has (D/n) = -1 for a square: only the square check ends the search.
    for (u64 n : {1194649u, 12327121u, 4489u * 4489u}) EXPECT_FALSE(lucas_strong_u64(n)) << n;
    for (u64 n : {4493ull, 4294967291ull, 0xFFFFFFFFFFFFFFC5ull}) EXPECT_TRUE(lucas_strong_u64(n)) << n;
}

TEST(Spsp2Table, HoldsExactlyTheBase2PseudoprimesInOrder) {
    ASSERT_EQ(SPSP2_COUNT, 2314);
    const u32 first[] = {2047, 3277, 4033, 4681, 8321};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SPSP2_TABLE[i], first[i]) << "entry " << i;
    const u32 last[] = {4275011401u, 4277526901u, 4278305651u, 4282867213u, 4294901761u};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SPSP2_TABLE[SPSP2_COUNT - 5 + i], last[i]) << "entry from end " << 5 - i;
    for (int i = 0; i < SPSP2_COUNT; ++i) {
        const u32 n = SPSP2_TABLE[i];
        ASSERT_TRUE(i == 0 || n > SPSP2_TABLE[i - 1]) << "entry " << i << ": " << n;
        ASSERT_TRUE(n % 2 == 1) << n;
        ASSERT_FALSE(prime_test_u64_7bases(n)) << n;
        ASSERT_TRUE(mr_base2_u64(n)) << n;
    }
}

TEST(SmallPrimes, AreTheOddPrimesBelow65536) {
    const SmallPrimes sp = small_primes_65536();
    ASSERT_EQ(sp.count, 6541);
    const std::vector<unsigned char> prime = plain_sieve(65536);
    int k = 0;
    for (u32 n = 3; n < 65536; ++n)
        if (prime[n]) {
            ASSERT_LT(k, sp.count);
            ASSERT_EQ(sp.p[k], n) << "index " << k;
            ++k;
        }
    EXPECT_EQ(k, sp.count);
}

TEST(SmallPrimes, ConcurrentFirstUseSeesTheWholeTable) {
    // Run in a fresh process the table may still be unbuilt here; either way
    // every thread must see the complete table.
    std::vector<int> counts(8, 0);
    std::vector<u32> lasts(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &counts, &lasts] {
            const SmallPrimes sp = small_primes_65536();
            counts[t] = sp.count;
            lasts[t] = sp.count > 0 ? sp.p[sp.count - 1] : 0;
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(counts[t], 6541) << "thread " << t;
        EXPECT_EQ(lasts[t], 65521u) << "thread " << t;
    }
}

TEST(NoSmallFactorU64, MatchesDivisionAcrossTheWholeRange) {
    const u64 odd_primes[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};
    auto by_division = [&](u64 n) {
        if (n % 2 == 0) return false;
        for (u64 p : odd_primes)
            if (n % p == 0) return false;
        return true;
    };
    std::vector<u64> values;
    for (u64 n = 64; n < 100000; ++n) values.push_back(n);
    for (u64 p : odd_primes) {
        const u64 top = ~u64{0} / p * p;  // largest multiple: the edge of the multiply test
        for (u64 v : {top, top - p, top - 2 * p, top + 1, top - 1, p * 1000003, p * p * p})
            values.push_back(v);
    }
    for (u64 n = ~u64{0}; n > ~u64{0} - 1000; --n) values.push_back(n);
    for (u64 n : values) ASSERT_EQ(no_small_factor_u64(n), by_division(n)) << n;
}
