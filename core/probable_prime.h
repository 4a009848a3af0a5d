// The standalone Baillie-PSW test for any number up to 2^4096 - 1.
#pragma once
#include "core/bignum.h"

// Exact below 2^64 (seven fixed bases); above, n odd and passing a base-2
// round and the strong Lucas test (Baillie-PSW, probable). False for 0 and 1.
bool probable_prime_test(const BigNum& n);
