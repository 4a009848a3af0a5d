// The wheel pattern of 3, 5, 7, 11 and 13, the pre-sieve primes 17..4,093
// and the sieve primes 17..2^20, from one odd-only sieve of Eratosthenes of
// [3, 2^20). Built once; a function-local static makes the first use safe
// from any thread.
#include "speedtest/small_prime_tables.h"

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t LAST_PRESIEVE_PRIME = 4093;
constexpr std::uint32_t FIRST_TABLE_PRIME = 17;

void fill_wheel(SmallPrimeTables& t) {
    for (int k = 0; k < WHEEL_BYTES; ++k) {
        const int n = 2 * k + 1;
        t.wheel[k] = (n % 3 != 0 && n % 5 != 0 && n % 7 != 0 && n % 11 != 0 && n % 13 != 0) ? 1 : 0;
    }
}

void fill_primes(SmallPrimeTables& t) {
    // composite[i] stands for the odd number 2i + 1.
    std::vector<std::uint8_t> composite(SIEVE_PRIME_LIMIT / 2, 0);
    for (std::uint32_t i = 1; (2 * i + 1) * (2 * i + 1) < SIEVE_PRIME_LIMIT; ++i) {
        if (composite[i] != 0) continue;
        const std::uint32_t p = 2 * i + 1;
        for (std::uint32_t j = p * p / 2; j < composite.size(); j += p) composite[j] = 1;
    }
    int presieve = 0;
    int sieve = 0;
    for (std::uint32_t i = FIRST_TABLE_PRIME / 2; i < composite.size(); ++i) {
        if (composite[i] != 0) continue;
        const std::uint32_t p = 2 * i + 1;
        if (p <= LAST_PRESIEVE_PRIME && presieve < PRESIEVE_PRIME_COUNT)
            t.presieve_primes[presieve++] = static_cast<std::uint16_t>(p);
        if (sieve < SIEVE_PRIME_COUNT) t.sieve_primes[sieve++] = p;
    }
}

std::unique_ptr<SmallPrimeTables> build_tables() {
    auto tables = std::make_unique<SmallPrimeTables>();
    fill_wheel(*tables);
    fill_primes(*tables);
    return tables;
}

}  // namespace

const SmallPrimeTables& small_prime_tables() {
    static const std::unique_ptr<SmallPrimeTables> tables = build_tables();
    return *tables;
}
