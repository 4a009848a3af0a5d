// The curve schedule and ECM_PRIME_BITS.
//
// ecm_b1_for_curve walks the (B1, count) rows: the first row holds curves
// 0-24; from there each row's count is subtracted while n is at least that
// count. The last row never ends.
//
// ecm_primes_ready builds a sieve of Eratosthenes over the odd numbers below
// 100,000,512, one bit each, crossing out b^2, b^2 + 2b, ... for every odd b
// with b^2 <= 100,000,511 whose bit is still clear. A state word (0 not
// built, 1 building, 2 ready) lets exactly one caller build, claimed by
// compare-and-swap; the others sleep 1 ms at a time until the state is 2,
// published with release order after the pointer.
#include "factor/ecm_schedule.h"

#include <atomic>
#include <cstdlib>

#include "platform/platform.h"

namespace {

std::atomic<int> g_state{0};
std::uint8_t* g_bits = nullptr;

void mark_composite(std::uint8_t* bits, u32 c) {
    bits[c >> 4] |= static_cast<std::uint8_t>(1u << ((c >> 1) & 7));
}

std::uint8_t* build_prime_bits() {
    auto* bits = static_cast<std::uint8_t*>(std::calloc(ECM_PRIME_BYTES, 1));
    if (bits == nullptr) return nullptr;
    mark_composite(bits, 1);
    for (u32 b = 3; u64{b} * b < ECM_PRIME_LIMIT; b += 2) {
        if (!ecm_odd_is_prime(bits, b)) continue;
        for (u32 c = b * b; c < ECM_PRIME_LIMIT; c += 2 * b) mark_composite(bits, c);
    }
    return bits;
}

}  // namespace

u32 ecm_b1_for_curve(u32 n) {
    if (n < ECM_SCHEDULE[0].count) return ECM_SCHEDULE[0].b1;
    n -= ECM_SCHEDULE[0].count;
    int row = 1;
    while (row < ECM_SCHEDULE_ROWS - 1 && n >= ECM_SCHEDULE[row].count) {
        n -= ECM_SCHEDULE[row].count;
        ++row;
    }
    return ECM_SCHEDULE[row].b1;
}

const std::uint8_t* ecm_primes_ready() {
    int state = g_state.load(std::memory_order_acquire);
    if (state == 2) return g_bits;
    int expected = 0;
    if (state == 0 && g_state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        g_bits = build_prime_bits();
        g_state.store(2, std::memory_order_release);
        return g_bits;
    }
    while (g_state.load(std::memory_order_acquire) != 2) sleep_ms(1);
    return g_bits;
}
