// Pollard rho with Brent's cycle finding on multi-precision numbers.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"

// 1 and a proper factor of the odd composite n in out, or 0 (no factor within
// `limit` counted steps, the sequence collapsed, or stopped). cancel may be
// null.
int rho_brent(const BigNum& n, int limit, const CancelFlag* cancel, BigNum& out);
