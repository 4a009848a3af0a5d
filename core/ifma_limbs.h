// Scalar helpers on arrays of 52-bit limbs shared by the IFMA files.
#pragma once
#include "core/u128.h"

// out := 2a by a one-bit shift across the limbs, no reduction; the caller
// guarantees 2a < 2^(52*count). out may be a.
void ifma_limbs_shift_double(u64* out, const u64* a, int count);
// x := 2x mod n for x below n.
void ifma_limbs_double_mod(u64* x, const u64* n, int count);
// out := 2a for a below n, no reduction, on AVX-512 registers (the IFMA
// path only). out may be a.
struct IfmaContext;
void ifma_double(const IfmaContext& ctx, u64* out, const u64* a);
// out := a - b with a >= b. out may be a.
void ifma_limbs_sub(u64* out, const u64* a, const u64* b, int count);
