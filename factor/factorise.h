// The factorisation driver: trial division, 64-bit factoring, probable-prime
// and perfect-power tests, and a callback that splits what is left.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"
#include "factor/factor_list.h"

// Returns nonzero with a proper factor of the composite part in out, or 0.
using FindFactor = int (*)(const BigNum& part, void* context, BigNum& out);
using FactorProgress = void (*)(void* context);

// Factorises n into list (cleared first). progress and cancel may be null.
// With cancel set, trial division ends early and every part that would need
// find_factor is recorded as unfactored.
void factorise(const BigNum& n, FactorList& list, FindFactor find_factor, void* context,
               FactorProgress progress, const CancelFlag* cancel);
