// Complete factorisation below 2^64 and the 64-bit rho that splits it.
#include "factor/factor_u64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/prime_u64.h"
#include "core/splitmix64.h"

namespace {

std::vector<u64> sorted_primes(u64 v) {
    const FactorsU64 f = factor_u64(v);
    std::vector<u64> out(f.prime, f.prime + f.count);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(FactorU64, KnownFactorisations) {
    struct Case {
        u64 v;
        std::vector<u64> primes;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {2}},
        {u64{1} << 63, std::vector<u64>(63, 2)},
        {18446744073709551557ull, {18446744073709551557ull}},  // largest 64-bit prime
        {18446744073709551615ull, {3, 5, 17, 257, 641, 65537, 6700417}},
        {600851475143ull, {71, 839, 1471, 6857}},
        {18446744030759878681ull, {4294967291ull, 4294967291ull}},  // square of the largest 32-bit prime
        {4294967291ull * 4294967279ull, {4294967279ull, 4294967291ull}},
        {1000003ull * 1000033ull * 1000037ull, {1000003, 1000033, 1000037}},
        {12157665459056928801ull, std::vector<u64>(40, 3)},  // 3^40
        {61ull * 61 * 59 * 4294967291ull, {59, 61, 61, 4294967291ull}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted_primes(c.v), c.primes) << "v = " << c.v;
}

// Every value's primes are prime and multiply back to it.
TEST(FactorU64, RandomValuesFactorIntoPrimesThatMultiplyBack) {
    u64 state = 0x1234;
    for (int i = 0; i < 300; ++i) {
        u64 v = splitmix64_next(state) >> (i % 40);
        // Every third value a product of two primes above 2^20, the case rho must split.
        if (i % 3 == 0) {
            u64 a = (splitmix64_next(state) >> 41) | (u64{1} << 20), b = (splitmix64_next(state) >> 33) | 1;
            while (!prime_test_u64(a)) ++a;
            while (!prime_test_u64(b)) ++b;
            v = a * b;
        }
        const FactorsU64 f = factor_u64(v);
        u128 product = 1;
        for (int k = 0; k < f.count; ++k) {
            EXPECT_TRUE(prime_test_u64(f.prime[k])) << "v = " << v << " gave " << f.prime[k];
            product *= f.prime[k];
        }
        EXPECT_EQ(static_cast<u64>(product), v) << "v = " << v;
        EXPECT_EQ(u128_hi(product), 0u) << "v = " << v;
    }
}

TEST(RhoU64, SplitsProductsOfPrimesAbove2To20) {
    const u64 cases[][2] = {{1048583, 1048601},
                            {4294967291ull, 4294967279ull},
                            {1048583, 1000000000039ull},
                            {2147483647, 2147483647}};
    for (const auto& c : cases) {
        const u64 w = c[0] * c[1];
        const u64 d = rho_u64(w);
        EXPECT_TRUE(d == c[0] || d == c[1]) << "w = " << w << " gave " << d;
    }
}
