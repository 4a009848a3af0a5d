// The strong Lucas probable-prime test on multi-precision numbers.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"

// True when n passes the strong Lucas test with Selfridge's parameters (or
// the test was stopped by the flag). False for 0, 1 and even n.
bool lucas_strong(const BigNum& n, const CancelFlag* cancel);
