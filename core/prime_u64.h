// Exact primality below 2^64.
#pragma once
#include <cstdint>

#include "core/u128.h"

constexpr u64 PRIMES_BELOW_64 = 0x28208A20A08A28ACull;
constexpr u64 FOUR_BASE_BOUND = 1122004669632ull;

bool prime_test_u64(u64 n);
bool bpsw_u64(u64 n);
bool lucas_strong_u64(u64 n);
bool mr_base2_u64(u64 n);
bool mr_base2_u32(u32 n);  // odd n >= 3: one base-2 round in 32-bit Montgomery arithmetic
bool prime_test_u64_7bases(u64 n);
bool no_small_factor_u64(u64 n);

// The 6,541 odd primes 3..65,521, built once on first use (thread-safe).
struct SmallPrimes {
    const std::uint32_t* p;
    int count;
};
SmallPrimes small_primes_65536();
