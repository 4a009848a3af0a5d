// Fixed-length limb helpers shared by the Montgomery kernels (internal).
#pragma once
#include "core/u128.h"

// The 64x64-bit product as two words. On x86-64 one MUL instruction: g++
// keeps the halves of an unsigned __int128 product in registers poorly inside
// carry loops (it round-trips them through the stack).
inline u64 mul_wide(u64 a, u64 b, u64& hi) {
#if defined(__x86_64__) && defined(__GNUC__)
    u64 lo;
    __asm__("mulq %3" : "=a"(lo), "=d"(hi) : "%a"(a), "rm"(b) : "cc");
    return lo;
#else
    const u128 p = mul_64x64(a, b);
    hi = u128_hi(p);
    return u128_lo(p);
#endif
}

// a*b + t + carry: returns the low word and leaves the high word in carry.
// The sum never overflows 128 bits; the carry tests compile to ADD/ADC.
inline u64 mul_add_carry(u64 a, u64 b, u64 t, u64& carry) {
    u64 hi;
    u64 lo = mul_wide(a, b, hi);
    lo += t;
    hi += lo < t ? 1 : 0;
    lo += carry;
    hi += lo < carry ? 1 : 0;
    carry = hi;
    return lo;
}

// Returns the carry out of the top limb; out may alias a or b.
inline u64 limbs_add(u64* out, const u64* a, const u64* b, int len) {
    u64 carry = 0;
    for (int i = 0; i < len; ++i) {
        const u128 s = static_cast<u128>(a[i]) + b[i] + carry;
        out[i] = u128_lo(s);
        carry = u128_hi(s);
    }
    return carry;
}

// Returns the borrow out of the top limb; out may alias a or b.
inline u64 limbs_sub(u64* out, const u64* a, const u64* b, int len) {
    u64 borrow = 0;
    for (int i = 0; i < len; ++i) {
        const u128 d = static_cast<u128>(a[i]) - b[i] - borrow;
        out[i] = u128_lo(d);
        borrow = u128_hi(d) & 1;
    }
    return borrow;
}

// a >= b, compared from the top limb down.
inline bool limbs_at_least(const u64* a, const u64* b, int len) {
    for (int i = len - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] > b[i];
    return true;
}

inline void limbs_copy(u64* out, const u64* a, int len) {
    for (int i = 0; i < len; ++i) out[i] = a[i];
}

inline bool limbs_are_zero(const u64* a, int len) {
    u64 any = 0;
    for (int i = 0; i < len; ++i) any |= a[i];
    return any == 0;
}

// out := t - n when t (with its extra top limb) is at least n, else t: the
// one conditional subtraction that ends every Montgomery product.
inline void limbs_reduce_once(u64* out, const u64* t, u64 t_top, const u64* n, int len) {
    if (t_top != 0 || limbs_at_least(t, n, len))
        limbs_sub(out, t, n, len);
    else
        limbs_copy(out, t, len);
}
