// Montgomery product a*b*R^-1 mod n for the multi-precision context.
//
// Coarsely integrated operand scanning (CIOS): for each limb b_i, t += a*b_i,
// then m := t_0 * n' mod 2^64 and t := (t + m*n) / 2^64. Both inner loops are
// fused into one pass over j with two carry chains (m is known before the
// pass, from t_0 + a_0*b_i), so each limb of t is read and written once per
// row. With a*b < R*n the accumulator stays below 2n, so len limbs plus one
// top bit hold it, and one conditional subtraction fully reduces the result.
// The output may alias either input; nothing is allocated.
#include <cassert>

#include "core/mont.h"
#include "core/mont_limbs.h"

void mont_mul(const MontContext& ctx, u64* out, const u64* a, const u64* b) {
    const int len = ctx.len;
    assert(len >= 1 && len <= MONT_MAX_LIMBS);
    const u64* n = ctx.n;
    const u64 n_prime = ctx.n_prime;
    u64 t[MONT_MAX_LIMBS + 1];
    for (int j = 0; j <= len; ++j) t[j] = 0;

    for (int i = 0; i < len; ++i) {
        const u64 bi = b[i];
        u128 p = mul_64x64(a[0], bi) + t[0];
        const u64 m = u128_lo(p) * n_prime;
        u128 q = mul_64x64(m, n[0]) + u128_lo(p);  // low limb cancels to zero
        u64 carry_ab = u128_hi(p);
        u64 carry_mn = u128_hi(q);
        for (int j = 1; j < len; ++j) {
            p = mul_64x64(a[j], bi) + t[j] + carry_ab;
            carry_ab = u128_hi(p);
            q = mul_64x64(m, n[j]) + u128_lo(p) + carry_mn;
            carry_mn = u128_hi(q);
            t[j - 1] = u128_lo(q);
        }
        const u128 top = static_cast<u128>(t[len]) + carry_ab + carry_mn;
        t[len - 1] = u128_lo(top);
        t[len] = u128_hi(top);
    }
    limbs_reduce_once(out, t, t[len], n, len);
}
