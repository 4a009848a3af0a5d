// The table of primes below 2^25 for the range count.
//
// Built by a segmented Sieve of Eratosthenes over the odd numbers (a 64 KiB
// byte segment at a time, crossing out from p^2 by the odd primes up to
// 5,791), so that the build touches only cache-sized memory. It is built
// only as far as a count needs and extended by later counts: the whole
// table takes about a tenth of a second, more than a count below 10^9
// itself. The storage is taken whole at the first use; an extension only
// appends, so a count never sees an entry change under it.
#include "ranges/sieve_primes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "ranges/range_memory.h"
#include "ranges/wheel30.h"

namespace {

constexpr u32 SEGMENT_ODDS = 65536;   // odd numbers per segment
constexpr u32 ROOT_LIMIT = 5793;      // above sqrt(2^25)
constexpr u32 TABLE_FIRST_WHEEL = 3;  // 2, 3 and 5 have no place on the wheel

struct Table {
    u32* prime = nullptr;
    u32* wheel = nullptr;
    std::atomic<int> count{0};
    std::atomic<u64> built_to{0};  // every prime below this is in the table
};

std::mutex g_build_lock;
Table g_table;

// The odd primes below ROOT_LIMIT, by a plain sieve.
int small_odd_primes(u32* out) {
    bool composite[ROOT_LIMIT] = {};
    int n = 0;
    for (u32 k = 3; k < ROOT_LIMIT; k += 2) {
        if (composite[k]) continue;
        out[n++] = k;
        for (u32 m = k * k; m < ROOT_LIMIT; m += 2 * k) composite[m] = true;
    }
    return n;
}

// Appends the odd primes of [low, low + 2 * SEGMENT_ODDS) (low odd).
int sieve_segment(u32 low, const u32* roots, int root_count, u8* odd, u32* out, int n) {
    std::memset(odd, 1, SEGMENT_ODDS);
    const u64 high = static_cast<u64>(low) + 2 * SEGMENT_ODDS;
    for (int i = 0; i < root_count; ++i) {
        const u64 p = roots[i];
        if (p * p >= high) break;
        u64 m = std::max<u64>(p * p, (low + p - 1) / p * p);
        if ((m & 1) == 0) m += p;
        for (; m < high; m += 2 * p) odd[(m - low) / 2] = 0;
    }
    for (u32 k = 0; k < SEGMENT_ODDS; ++k) {
        const u64 v = low + 2ull * k;
        if (v >= SIEVE_PRIME_LIMIT) break;
        if (odd[k] != 0 && v > 1) out[n++] = static_cast<u32>(v);
    }
    return n;
}

bool allocate(Table& t) {
    t.prime = static_cast<u32*>(range_allocate(sizeof(u32) * SIEVE_TABLE_CAPACITY, RangeBuffer::sieve_table));
    t.wheel = static_cast<u32*>(range_allocate(sizeof(u32) * SIEVE_TABLE_CAPACITY, RangeBuffer::sieve_table));
    if (t.prime != nullptr && t.wheel != nullptr) return true;
    range_release(t.prime);
    range_release(t.wheel);
    t.prime = t.wheel = nullptr;
    return false;
}

// Sieves on from built_to until the table holds every prime up to bound;
// under the build lock.
bool extend(Table& t, u64 bound) {
    if (t.prime == nullptr && !allocate(t)) return false;
    u8* odd = static_cast<u8*>(range_allocate(SEGMENT_ODDS, RangeBuffer::sieve_table));
    if (odd == nullptr) return false;
    u32 roots[ROOT_LIMIT / 2];
    const int root_count = small_odd_primes(roots);
    int n = t.count.load(std::memory_order_relaxed);
    u64 low = t.built_to.load(std::memory_order_relaxed);
    if (low == 0) {
        t.prime[n++] = 2;
        low = 1;
    }
    for (; low <= bound && low < SIEVE_PRIME_LIMIT; low += 2 * SEGMENT_ODDS) {
        const int before = n;
        n = sieve_segment(static_cast<u32>(low), roots, root_count, odd, t.prime, n);
        for (int i = before; i < n; ++i)
            t.wheel[i] = static_cast<u32>(i) < TABLE_FIRST_WHEEL
                             ? 0
                             : (t.prime[i] / WHEEL) << 3 | static_cast<u32>(wheel_bit(t.prime[i] % WHEEL));
    }
    range_release(odd);
    t.count.store(n, std::memory_order_release);
    t.built_to.store(std::min<u64>(low, SIEVE_PRIME_LIMIT), std::memory_order_release);
    return true;
}

}  // namespace

SievePrimes sieve_primes(std::uint64_t bound) {
    // At least the first segment: the sieves index the table's small primes
    // (the presieved ones, those below 2^16) without looking at its count.
    bound = std::clamp<u64>(bound, 2 * SEGMENT_ODDS - 1, SIEVE_PRIME_LIMIT - 1);
    if (g_table.built_to.load(std::memory_order_acquire) <= bound) {
        std::lock_guard<std::mutex> hold(g_build_lock);
        if (g_table.built_to.load(std::memory_order_acquire) <= bound && !extend(g_table, bound))
            return SievePrimes{};
    }
    return SievePrimes{g_table.prime, g_table.wheel, g_table.count.load(std::memory_order_acquire)};
}

void sieve_primes_forget() {
    std::lock_guard<std::mutex> hold(g_build_lock);
    range_release(g_table.prime);
    range_release(g_table.wheel);
    g_table.prime = g_table.wheel = nullptr;
    g_table.count.store(0);
    g_table.built_to.store(0);
}

int sieve_primes_up_to(const SievePrimes& table, std::uint64_t bound) {
    const std::uint32_t* end = table.prime + table.count;
    if (bound >= SIEVE_PRIME_LIMIT) return table.count;
    return static_cast<int>(std::upper_bound(table.prime, end, static_cast<std::uint32_t>(bound)) -
                            table.prime);
}
