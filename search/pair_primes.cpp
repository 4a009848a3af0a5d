// pair_primes: the primes 5 .. 2^20 (82,024 of them) for the pair sieves.
//
// Sieve of Eratosthenes over 2^20 bytes, built by the first pair search that
// needs the table: a state word goes from 0 (not built) to 1 (being built)
// by compare-and-swap, and the other searches wait for 2 (ready), sleeping
// 1 ms between looks. Without memory for the sieve bytes the table stays
// empty (the searches then test every candidate) and the state still
// becomes 2. 2 and 3 are left out: candidates of the form 6k + 5 are never
// divisible by them.
#include <atomic>
#include <new>

#include "search/pair_job.h"

namespace {

enum : int { NOT_BUILT = 0, BUILDING = 1, READY = 2 };

std::atomic<int> g_state{NOT_BUILT};
std::uint32_t g_primes[PAIR_PRIMES_MAX];
int g_count = 0;

void build() {
    unsigned char* composite = new (std::nothrow) unsigned char[PAIR_PRIMES_LIMIT]();
    if (composite == nullptr) return;
    for (std::uint32_t p = 2; p * p < PAIR_PRIMES_LIMIT; ++p)
        if (composite[p] == 0)
            for (std::uint32_t k = p * p; k < PAIR_PRIMES_LIMIT; k += p) composite[k] = 1;
    for (std::uint32_t k = 5; k < PAIR_PRIMES_LIMIT && g_count < PAIR_PRIMES_MAX; ++k)
        if (composite[k] == 0) g_primes[g_count++] = k;
    delete[] composite;
}

}  // namespace

PairPrimes pair_primes() {
    int expected = NOT_BUILT;
    if (g_state.compare_exchange_strong(expected, BUILDING)) {
        build();
        g_state.store(READY);
    } else {
        while (g_state.load() != READY) sleep_ms(1);
    }
    return PairPrimes{g_primes, g_count};
}
