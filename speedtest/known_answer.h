// The speed test's known answers: for each size, the count N of primes to
// find, the N-th prime and the sum of the first N primes. Every method must
// end on exactly these.
#pragma once
#include "core/u128.h"

constexpr int SPEED_SIZE_COUNT = 4;  // 10^7, 10^8, 10^9, 10^10 primes

struct KnownAnswer {
    u64 target;  // N
    u64 last;    // p_N
    u128 sum;    // p_1 + ... + p_N (beyond 2^64 from size 2 on)
};

// Row size (0..3); a size outside that range reads row 1, the default.
const KnownAnswer& known_answer(int size);
