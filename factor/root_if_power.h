// Exact k-th roots of multi-precision numbers.
#pragma once
#include <cstdint>

#include "core/bignum.h"

// Compares r^k with n: -1, 0 or 1 (k >= 1).
int pow_compare(const BigNum& r, int k, const BigNum& n);

// True, with the root in root, when c = R^k for some R > 1 (k >= 2).
bool root_if_power(const BigNum& c, int k, BigNum& root);
