// Pre-sieve and exact sieve of Eratosthenes over the odd numbers. A block's
// flags start as a copy of the precomputed wheel of 3, 5, 7, 11 and 13 (the
// pattern repeats every 15,015 odd numbers), so those five primes cost
// nothing; each larger prime p then clears every p-th flag from p^2 or from
// its first odd multiple in the range, as the segmented sieve does
// (Bays and Hudson, "The segmented sieve of Eratosthenes", BIT 17, 1977).
#include "speedtest/presieve.h"

#include <cstring>
#include <initializer_list>

#include "speedtest/small_prime_tables.h"

namespace {

// The flag index of the first odd multiple of p in [lo + 1, ...) that is at
// least p^2 (so p itself is never cleared).
inline u64 first_index(u64 p, u64 lo) {
    u64 start = p * p;
    if (start < lo + 1) {
        start = (lo + p) / p * p;  // the first multiple >= lo + 1 (lo is even)
        if ((start & 1) == 0) start += p;
    }
    return (start - lo - 1) / 2;
}

void copy_wheel(const SmallPrimeTables& t, std::uint8_t* flags, u64 lo) {
    std::memcpy(flags, t.wheel + (lo / 2) % WHEEL_PERIOD, BLOCK_FLAGS);
}

// The wheel clears 3, 5, 7, 11 and 13 themselves; they are primes.
void restore_wheel_primes(std::uint8_t* flags) {
    for (int n : {3, 5, 7, 11, 13}) flags[(n - 1) / 2] = 1;
}

}  // namespace

void presieve_block(std::uint8_t* flags, u64 lo) {
    const SmallPrimeTables& t = small_prime_tables();
    copy_wheel(t, flags, lo);
    if (lo == 0) restore_wheel_primes(flags);
    const u64 hi = lo + SPEED_BLOCK;
    for (int k = 0; k < PRESIEVE_PRIME_COUNT; ++k) {
        const u64 p = t.presieve_primes[k];
        if (p * p >= hi) break;
        for (u64 i = first_index(p, lo); i < BLOCK_FLAGS; i += p) flags[i] = 0;
    }
}

void sieve_range(std::uint8_t* flags, u64 lo, u64 length) {
    const SmallPrimeTables& t = small_prime_tables();
    for (u64 chunk = 0; chunk < length; chunk += SPEED_BLOCK) copy_wheel(t, flags + chunk / 2, lo + chunk);
    if (lo == 0) {
        restore_wheel_primes(flags);
        flags[0] = 0;  // the number 1
    }
    const u64 hi = lo + length;
    const u64 count = length / 2;
    for (int k = 0; k < SIEVE_PRIME_COUNT; ++k) {
        const u64 p = t.sieve_primes[k];
        if (p * p >= hi) break;
        for (u64 i = first_index(p, lo); i < count; i += p) flags[i] = 0;
    }
}

int survivors32(const std::uint8_t* flags, u64 lo, u32* out) {
    int count = 0;
    const u32 base = static_cast<u32>(lo) + 1;
    for (int i = lo == 0 ? 1 : 0; i < BLOCK_FLAGS; ++i) {
        out[count] = base + 2 * static_cast<u32>(i);
        count += flags[i];
    }
    return count;
}

int survivors64(const std::uint8_t* flags, u64 lo, u64* out) {
    int count = 0;
    for (int i = 0; i < BLOCK_FLAGS; ++i) {
        out[count] = lo + 1 + 2 * static_cast<u64>(i);
        count += flags[i];
    }
    return count;
}
