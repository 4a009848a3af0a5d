// The table of odd primes below 2^20 used by trial division.
//
// Sieve of Eratosthenes over a byte array of 1,048,576 entries, crossing out
// from p^2 in steps of 2p (even numbers are never looked at). Built once as a
// function-local static, which the language builds exactly once even when
// several threads ask at the same time. When either allocation fails the
// table stays empty and the caller skips trial division.
#include "factor/trial_primes.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int TABLE_CAPACITY = 83000;

TrialPrimes build_trial_primes() {
    auto* composite = static_cast<unsigned char*>(std::malloc(TRIAL_PRIME_LIMIT));
    auto* table = static_cast<std::uint32_t*>(std::malloc(TABLE_CAPACITY * sizeof(std::uint32_t)));
    if (composite == nullptr || table == nullptr) {
        std::free(composite);
        std::free(table);
        return TrialPrimes{nullptr, 0};
    }
    std::memset(composite, 0, TRIAL_PRIME_LIMIT);
    for (std::uint32_t p = 3; p * p < TRIAL_PRIME_LIMIT; p += 2)
        if (composite[p] == 0)
            for (std::uint32_t k = p * p; k < TRIAL_PRIME_LIMIT; k += 2 * p) composite[k] = 1;
    int count = 0;
    for (std::uint32_t k = 3; k < TRIAL_PRIME_LIMIT && count < TABLE_CAPACITY; k += 2)
        if (composite[k] == 0) table[count++] = k;
    std::free(composite);
    return TrialPrimes{table, count};
}

}  // namespace

TrialPrimes trial_primes() {
    static const TrialPrimes table = build_trial_primes();
    return table;
}
