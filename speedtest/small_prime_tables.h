// The tables every pre-sieve and sieve of the speed test copies or walks,
// built once per process on first use (thread-safe) and read-only after.
#pragma once
#include <cstdint>

constexpr int WHEEL_PERIOD = 15015;  // 3 * 5 * 7 * 11 * 13, in odd numbers
constexpr int BLOCK_FLAGS = 32768;   // odd numbers in a block of 65,536
constexpr int WHEEL_BYTES = WHEEL_PERIOD + BLOCK_FLAGS;
constexpr int PRESIEVE_PRIME_COUNT = 558;  // 17 .. 4,093
constexpr int SIEVE_PRIME_COUNT = 82019;   // 17 .. 1,048,573 (below 2^20)
constexpr std::uint32_t SIEVE_PRIME_LIMIT = 1u << 20;

struct SmallPrimeTables {
    // Byte k is 1 when the odd number 2k + 1 has none of 3, 5, 7, 11, 13 as
    // a factor; any block's flags start as a plain copy from (lo / 2) mod 15,015.
    std::uint8_t wheel[WHEEL_BYTES];
    std::uint16_t presieve_primes[PRESIEVE_PRIME_COUNT];
    std::uint32_t sieve_primes[SIEVE_PRIME_COUNT];
};

const SmallPrimeTables& small_prime_tables();
