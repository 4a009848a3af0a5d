// Points and curve of the elliptic-curve method (internal to ecm_*.cpp).
#pragma once
#include "core/mont.h"

// A point in projective X:Z coordinates on a Montgomery curve, both in
// Montgomery form for the curve's modulus (only the first ctx.len limbs
// are used).
struct EcmPoint {
    u64 x[MONT_MAX_LIMBS];
    u64 z[MONT_MAX_LIMBS];
};

// The curve: its modulus and (A + 2)/4 held as the fraction num/den, so no
// inversion is needed.
struct EcmCurve {
    const MontContext* ctx;
    u64 num[MONT_MAX_LIMBS];
    u64 den[MONT_MAX_LIMBS];
};

void ecm_double(const EcmCurve& curve, EcmPoint& out, const EcmPoint& p);
// out := p + q given diff = p - q; out may alias p or q.
void ecm_add(const MontContext& ctx, EcmPoint& out, const EcmPoint& p, const EcmPoint& q,
             const EcmPoint& diff);
// out := k * p by the Montgomery ladder (k >= 1); out must not alias p.
void ecm_multiply(const EcmCurve& curve, EcmPoint& out, const EcmPoint& p, u64 k);

inline void ecm_copy(const MontContext& ctx, EcmPoint& out, const EcmPoint& p) {
    for (int i = 0; i < ctx.len; ++i) {
        out.x[i] = p.x[i];
        out.z[i] = p.z[i];
    }
}

// Stage 2 from the stage-1 point q: 1 and a factor in out, or 0.
int ecm_stage2(const EcmCurve& curve, const BigNum& n, const EcmPoint& q, u32 b1, const CancelFlag* cancel,
               BigNum& out);
