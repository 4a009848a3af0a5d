// The batched test of the sieve's survivors against the one-at-a-time exact
// test: pseudoprimes of either half of Baillie-PSW in every lane position,
// batches of every length around the lane width, and lanes whose exponents
// differ in length side by side.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/prime_u64.h"
#include "core/spsp2_table.h"
#include "ranges/survivor_test.h"

namespace {

void expect_batch_matches(const std::vector<u64>& n, const char* what) {
    bool prime[64];
    ASSERT_LE(n.size(), 64u);
    test_survivors_u64(n.data(), static_cast<int>(n.size()), prime);
    for (std::size_t i = 0; i < n.size(); ++i)
        EXPECT_EQ(prime[i], prime_test_u64(n[i])) << what << ": " << n[i];
}

}  // namespace

TEST(SurvivorTest, PseudoprimesInEveryLanePosition) {
    const u64 hard[] = {
        2047,                    // smallest base-2 strong pseudoprime
        5459,                    // strong Lucas pseudoprime (fails base 2)
        3215031751ull,           // Carmichael, passes bases 2, 3, 5, 7
        4294901761ull,           // last base-2 pseudoprime below 2^32
        3825123056546413051ull,  // passes bases 2 to 23
        1194649,                 // 1093^2: a square, no Lucas parameter exists
        0xFFFFFFFFFFFFFFC5ull,   // 2^64 - 59, prime
        0xFFFFFFFFFFFFFFFFull,   // 2^64 - 1
    };
    const u64 prime = 4294967311ull;
    for (u64 h : hard)
        for (int at = 0; at < 5; ++at) {
            std::vector<u64> batch(5, prime);
            batch[at] = h;
            expect_batch_matches(batch, "hard case among primes");
        }
}

TEST(SurvivorTest, EveryTableEntryIsComposite) {
    for (int start = 0; start < SPSP2_COUNT; start += 7) {
        std::vector<u64> batch;
        for (int i = start; i < start + 7 && i < SPSP2_COUNT; ++i) batch.push_back(SPSP2_TABLE[i]);
        bool prime[7];
        test_survivors_u64(batch.data(), static_cast<int>(batch.size()), prime);
        for (std::size_t i = 0; i < batch.size(); ++i) ASSERT_FALSE(prime[i]) << batch[i];
    }
}

// Random odd numbers of mixed sizes, so lanes with short and long exponents
// run together, in batches of 0 to 9.
TEST(SurvivorTest, RandomBatchesOfEveryLength) {
    std::mt19937_64 rng(20240611);
    int primes = 0;
    for (int round = 0; round < 4000; ++round) {
        const int length = round % 10;
        std::vector<u64> batch;
        for (int i = 0; i < length; ++i) {
            const int bits = 3 + static_cast<int>(rng() % 62);
            u64 n = (rng() >> (64 - bits)) | (u64{1} << (bits - 1)) | 1;
            if (n < 3) n = 3;
            batch.push_back(n);
            primes += prime_test_u64(n) ? 1 : 0;
        }
        expect_batch_matches(batch, "random batch");
    }
    EXPECT_GT(primes, 100);  // the primes are part of what is checked
}
