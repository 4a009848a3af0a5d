// The Miller-Rabin rounds on the IFMA arithmetic (52-bit limbs, AVX-512
// IFMA kernels), taken when ifma_active() and the thread's IfmaContext can
// hold the modulus; otherwise the caller runs the 64-bit round.
//
// The round is the one of miller_rabin.cpp: x := base^d (ifma_pow, or
// ifma_pow2 for base 2); pass when x is one or minus_one; otherwise square
// up to s - 1 times, passing at minus_one and failing at one. Powers come
// back fully reduced and each squaring is reduced before the comparisons,
// so equality is limb equality. The flag is looked at before every
// squaring; a stopped round reports passed.
#include "core/miller_rabin_ifma.h"

#include "core/ifma.h"

namespace {

BigNum modulus_of(const MontContext& ctx) {
    BigNum n;
    n.len = ctx.len;
    for (int i = 0; i < ctx.len; ++i) n.limb[i] = ctx.n[i];
    bn_normalise(n);
    return n;
}

const IfmaContext* context_for_round(const MontContext& ctx) {
    if (ctx.len < IFMA_MIN_LIMBS || !ifma_active()) return nullptr;
    return ifma_context_for(modulus_of(ctx));
}

int finish_round(const IfmaContext& ctx, u64* x, int s, const CancelFlag* cancel) {
    if (ifma_equal(ctx, x, ctx.one) || ifma_equal(ctx, x, ctx.minus_one)) return IFMA_ROUND_PASSED;
    for (int r = 1; r < s; ++r) {
        if (cancel_requested(cancel)) return IFMA_ROUND_PASSED;
        ifma_mul(ctx, x, x, x);
        ifma_reduce(ctx, x, x);
        if (ifma_equal(ctx, x, ctx.minus_one)) return IFMA_ROUND_PASSED;
        if (ifma_equal(ctx, x, ctx.one)) return IFMA_ROUND_FAILED;
    }
    return IFMA_ROUND_FAILED;
}

// The base cut to ctx.len limbs and reduced mod n, as the 64-bit round sees it.
BigNum base_mod_n(const MontContext& mont, const BigNum& n, const BigNum& base) {
    BigNum cut = base;
    for (int i = mont.len; i < BN_LIMBS; ++i) cut.limb[i] = 0;
    if (cut.len > mont.len) cut.len = mont.len;
    bn_normalise(cut);
    if (bn_cmp(cut, n) < 0) return cut;
    u64 in_form[MONT_MAX_LIMBS];
    mont_to(mont, in_form, cut);
    return mont_from(mont, in_form);
}

}  // namespace

int ifma_mr_base2(const MontContext& mont, const BigNum& d, int s, const CancelFlag* cancel) {
    const IfmaContext* ctx = context_for_round(mont);
    if (ctx == nullptr) return IFMA_ROUND_UNAVAILABLE;
    u64 x[IFMA_MAX_LIMBS];
    if (!ifma_pow2(*ctx, x, d, cancel)) return IFMA_ROUND_PASSED;
    return finish_round(*ctx, x, s, cancel);
}

int ifma_mr_round(const MontContext& mont, const BigNum& base, const BigNum& d, int s,
                  const CancelFlag* cancel) {
    const IfmaContext* ctx = context_for_round(mont);
    if (ctx == nullptr) return IFMA_ROUND_UNAVAILABLE;
    const BigNum b = base_mod_n(mont, ctx->source_modulus, base);
    if (b.len == 0) return IFMA_ROUND_PASSED;  // base = 0 mod n says nothing about n
    u64 x[IFMA_MAX_LIMBS];
    ifma_to_mont(*ctx, x, b);
    if (!ifma_pow(*ctx, x, x, d, cancel)) return IFMA_ROUND_PASSED;
    return finish_round(*ctx, x, s, cancel);
}
