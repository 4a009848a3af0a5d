// Montgomery square a^2*R^-1 mod n for the multi-precision context.
//
// The 2*len-limb square is formed with each cross product a_i*a_j (i < j)
// computed once, the sum doubled by a one-bit left shift fused with adding
// the diagonal squares a_i^2. Then len reduction rows each add m*n at the
// current limb offset (m := that limb times n'); the carry out of each row is
// kept in one extra word instead of rippling through the upper limbs. The
// upper len limbs (plus that word) are below 2n; one conditional subtraction
// finishes. About 1.5*len^2 limb products against 2*len^2 for mont_mul.
#include <cassert>

#include "core/mont.h"
#include "core/mont_limbs.h"

namespace {

// t[0 .. 2*len) := a^2.
void square_limbs(u64* t, const u64* a, int len) {
    for (int k = 0; k < 2 * len; ++k) t[k] = 0;
    for (int i = 0; i + 1 < len; ++i) {
        const u64 ai = a[i];
        u64 carry = 0;
        for (int j = i + 1; j < len; ++j) {
            const u128 p = mul_64x64(ai, a[j]) + t[i + j] + carry;
            t[i + j] = u128_lo(p);
            carry = u128_hi(p);
        }
        t[i + len] = carry;
    }
    u64 shifted_out = 0;
    u64 carry = 0;
    for (int i = 0; i < len; ++i) {
        const u64 lo = t[2 * i];
        const u64 hi = t[2 * i + 1];
        const u128 sq = mul_64x64(a[i], a[i]);
        const u128 s_lo = static_cast<u128>((lo << 1) | shifted_out) + u128_lo(sq) + carry;
        const u128 s_hi = static_cast<u128>((hi << 1) | (lo >> 63)) + u128_hi(sq) + u128_hi(s_lo);
        shifted_out = hi >> 63;
        t[2 * i] = u128_lo(s_lo);
        t[2 * i + 1] = u128_lo(s_hi);
        carry = u128_hi(s_hi);
    }
}

}  // namespace

void mont_sqr(const MontContext& ctx, u64* out, const u64* a) {
    const int len = ctx.len;
    assert(len >= 1 && len <= MONT_MAX_LIMBS);
    assert(!limbs_at_least(a, ctx.n, len));
    const u64* n = ctx.n;
    const u64 n_prime = ctx.n_prime;
    u64 t[2 * MONT_MAX_LIMBS];
    square_limbs(t, a, len);

    u64 extra = 0;  // carry above limb i + len from the rows so far
    for (int i = 0; i < len; ++i) {
        const u64 m = t[i] * n_prime;
        u64 carry = 0;
        for (int j = 0; j < len; ++j) {
            const u128 p = mul_64x64(m, n[j]) + t[i + j] + carry;
            t[i + j] = u128_lo(p);
            carry = u128_hi(p);
        }
        const u128 s = static_cast<u128>(t[i + len]) + carry + extra;
        t[i + len] = u128_lo(s);
        extra = u128_hi(s);
    }
    limbs_reduce_once(out, t + len, extra, n, len);
}
