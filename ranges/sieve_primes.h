// The sieving primes of the range count: the primes below 2^25 (2 up to
// 33,554,393; 2,063,689 of them) in ascending order, with each prime's place
// on the modulo-30 wheel. The table grows on demand and lives until the
// process ends: a count below 10^12 needs only the primes below 10^6.
#pragma once
#include <cstdint>

constexpr std::uint32_t SIEVE_PRIME_LIMIT = 33554432;  // 2^25
constexpr int SIEVE_PRIME_COUNT = 2063689;
constexpr int SIEVE_TABLE_CAPACITY = 2100000;
static_assert(SIEVE_PRIME_COUNT <= SIEVE_TABLE_CAPACITY, "the table must hold every prime below 2^25");

struct SievePrimes {
    const std::uint32_t* prime = nullptr;  // ascending
    // For the primes from 7 on (index i >= 3): (p / 30) << 3 | the wheel bit of p mod 30.
    const std::uint32_t* wheel = nullptr;
    int count = 0;  // 0 when the table could not be built
};

// The table holding at least every prime up to bound and every prime
// below 131,072 (all of them from SIEVE_PRIME_LIMIT on), built as far as
// needed. When memory for it is
// lacking the answer is empty (count 0) and a later call tries again.
SievePrimes sieve_primes(std::uint64_t bound = SIEVE_PRIME_LIMIT);
// Tests only, with no count running: drops the table so that the next call
// builds it again (and can be made to fail).
void sieve_primes_forget();
// How many table primes are at most bound.
int sieve_primes_up_to(const SievePrimes& table, std::uint64_t bound);
