// Montgomery arithmetic in one machine word: the 64-bit form (R = 2^64) and
// the 32-bit form (R = 2^32), and the inverses modulo 2^32, 2^64 and 2^128.
//
// Reduction (redc64 / redc32, inline in mont.h) with the positive inverse
// n_inv = n^-1 mod 2^w: for T < n*2^w, m := T_lo * n_inv mod 2^w makes m*n
// agree with T in the low w bits, so (T - m*n) / 2^w = T_hi - floor(m*n / 2^w),
// which lies in (-n, n); n is added when it is negative.
// Inverses by Newton's iteration x := x*(2 - n*x) from x := n, exact to 3 bits
// because n*n = 1 mod 8 for odd n; every step doubles the correct low bits.
#include <cassert>

#include "core/mont.h"

u64 inverse_u64(u64 n) {
    assert((n & 1) != 0);
    u64 x = n;
    for (int i = 0; i < 5; ++i) x *= 2 - n * x;
    return x;
}

u32 inverse_u32(u32 n) {
    assert((n & 1) != 0);
    u32 x = n;
    for (int i = 0; i < 4; ++i) x *= 2 - n * x;
    return x;
}

u128 inverse_u128(u128 n) {
    assert((n & 1) != 0);
    u128 x = n;
    for (int i = 0; i < 6; ++i) x *= 2 - n * x;
    return x;
}

// 2^64 * (x mod n) mod n by one 128-by-64-bit remainder.
u64 mont64_to(u64 n, u64 x) {
    return u128_mod_u64(x % n, 0, n);
}

// 2^64 mod n = (2^64 - n) mod n, all in 64-bit arithmetic.
u64 mont64_one(u64 n) {
    return (0 - n) % n;
}

u32 mont32_one(u32 n) {
    return static_cast<u32>(0u - n) % n;
}
