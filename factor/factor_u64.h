// Complete factorisation of 64-bit values.
#pragma once
#include "core/u128.h"

// No 64-bit value has more than 63 prime factors with multiplicity.
constexpr int FACTOR_U64_MAX = 64;

struct FactorsU64 {
    u64 prime[FACTOR_U64_MAX];  // with repetition, in no particular order
    int count = 0;
};

// The prime factors of v (none for 0 and 1).
FactorsU64 factor_u64(u64 v);

// A proper factor of the odd composite w that has no factor below 64
// (Pollard rho with Brent's cycle finding in 64-bit Montgomery arithmetic).
u64 rho_u64(u64 w);
