// The odd primes below 2^20 that the generation windows sieve by, and how
// far up that list a window of a given size goes.
#pragma once
#include <cstdint>

constexpr std::uint32_t GEN_SIEVE_LIMIT = 1u << 20;

struct SievePrimes {
    const std::uint32_t* p;  // 3, 5, 7, ... in increasing order
    int count;               // 82,024
};

// Built once on first use (thread-safe).
SievePrimes gen_sieve_primes();

// The bound below which a window of candidates of `bits` bits is sieved.
std::uint32_t gen_sieve_bound(int bits);
