// gcd of a Montgomery-form value with its modulus (internal to rho and ECM).
#pragma once
#include "core/bignum.h"
#include "core/mont.h"

// gcd(x, n) for a ctx.len-limb value x. R is a power of two and n is odd, so
// the Montgomery form has the same gcd with n as the value it stands for.
inline BigNum mont_gcd(const MontContext& ctx, const u64* x, const BigNum& n) {
    BigNum v;
    for (int i = 0; i < ctx.len; ++i) v.limb[i] = x[i];
    v.len = ctx.len;
    bn_normalise(v);
    return bn_gcd(v, n);
}

// 1 < g < n.
inline bool is_proper_factor(const BigNum& g, const BigNum& n) {
    return bn_bit_length(g) > 1 && bn_cmp(g, n) < 0;
}
