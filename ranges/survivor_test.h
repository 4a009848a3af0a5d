// The exact 64-bit test for the survivors of the sieve, many at a time.
#pragma once
#include <cstdint>

#include "core/u128.h"

// prime[i] := whether n[i] is prime, for odd n[i] >= 3 below 2^64 (the
// survivors have no prime factor below 2^25, but any odd n is answered
// right). The same answers as prime_test_u64.
void test_survivors_u64(const u64* n, int count, bool* prime);
