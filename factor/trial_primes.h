// TRIAL_PRIMES: every odd prime below 2^20 (3 .. 1,048,573; 82,024 of them).
#pragma once
#include <cstdint>

constexpr int TRIAL_PRIME_LIMIT = 1 << 20;
constexpr int TRIAL_PRIME_COUNT = 82024;

struct TrialPrimes {
    const std::uint32_t* p;  // ascending
    int count;               // 0 when the table could not be built
};

// Built once, on first use, from any thread; kept for the life of the process.
TrialPrimes trial_primes();
