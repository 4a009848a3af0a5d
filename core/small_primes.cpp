// The odd primes below 65,536 (3 .. 65,521; 6,541 of them), for the candidate
// sieves of the search and of prime generation.
//
// Sieve of Eratosthenes over a 65,536-entry byte array, crossing out from p^2
// in steps of p. Built once, on first use, as a function-local static: the
// language guarantees the build completes before any thread sees the result.
#include <vector>

#include "core/prime_u64.h"

namespace {

constexpr int SIEVE_SIZE = 65536;
constexpr int ODD_PRIMES_BELOW_65536 = 6541;

struct SmallPrimeTable {
    std::uint32_t p[ODD_PRIMES_BELOW_65536];
    int count;
};

SmallPrimeTable build_small_primes() {
    SmallPrimeTable table{};
    std::vector<unsigned char> composite(SIEVE_SIZE, 0);
    for (std::uint32_t p = 3; p * p < SIEVE_SIZE; p += 2)
        if (composite[p] == 0)
            for (std::uint32_t k = p * p; k < SIEVE_SIZE; k += p) composite[k] = 1;
    for (std::uint32_t k = 3; k < SIEVE_SIZE; k += 2)
        if (composite[k] == 0 && table.count < ODD_PRIMES_BELOW_65536) table.p[table.count++] = k;
    return table;
}

}  // namespace

SmallPrimes small_primes_65536() {
    static const SmallPrimeTable table = build_small_primes();
    return SmallPrimes{table.p, table.count};
}
