// The seam where the AVX-512 IFMA arithmetic takes over Miller-Rabin rounds
// on large moduli. mr_base2 and mr_round ask it first for moduli of
// IFMA_MIN_LIMBS limbs or more and fall back to the 64-bit Montgomery
// arithmetic when it answers IFMA_ROUND_UNAVAILABLE.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"
#include "core/mont.h"

constexpr int IFMA_MIN_LIMBS = 16;  // n >= 2^960

enum IfmaRoundResult : int { IFMA_ROUND_UNAVAILABLE = -1, IFMA_ROUND_FAILED = 0, IFMA_ROUND_PASSED = 1 };

// Same contract as mr_base2 / mr_round (a stopped round reports passed), or
// IFMA_ROUND_UNAVAILABLE when the IFMA path is off, absent or cannot take
// this modulus. The modulus is ctx.n (ctx.len limbs).
int ifma_mr_base2(const MontContext& ctx, const BigNum& d, int s, const CancelFlag* cancel);
int ifma_mr_round(const MontContext& ctx, const BigNum& base, const BigNum& d, int s,
                  const CancelFlag* cancel);
