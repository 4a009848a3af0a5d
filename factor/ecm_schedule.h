// The B1 schedule of the elliptic-curve method and the table of primes below
// its largest second bound.
#pragma once
#include <cstdint>

#include "core/u128.h"

struct EcmScheduleRow {
    u32 b1;
    u32 count;  // curves in this row
};

constexpr int ECM_SCHEDULE_ROWS = 6;
constexpr EcmScheduleRow ECM_SCHEDULE[ECM_SCHEDULE_ROWS] = {
    {2000, 25}, {11000, 90}, {50000, 300}, {250000, 700}, {1000000, 1800}, {1000000, 1u << 30},
};
constexpr u32 ECM_B2_FACTOR = 100;

// B1 of curve number n (0, 1, 2, ... in the order curves start on one part).
u32 ecm_b1_for_curve(u32 n);

// ECM_PRIME_BITS: one bit per odd number below 100,000,512, set when the
// number is composite (and for 1): bit (c >> 1) & 7 of byte c / 16.
constexpr u32 ECM_PRIME_LIMIT = 100000512;
constexpr u32 ECM_PRIME_BYTES = 6250033;
constexpr u32 ECM_B1_MAX = ECM_PRIME_LIMIT / ECM_B2_FACTOR - 1;

// The bitmap, built once by the first caller (the others wait for it), or
// null when its allocation failed. Any thread, any time.
const std::uint8_t* ecm_primes_ready();

// Odd c below ECM_PRIME_LIMIT.
inline bool ecm_odd_is_prime(const std::uint8_t* bits, u32 c) {
    return ((bits[c >> 4] >> ((c >> 1) & 7)) & 1) == 0;
}
