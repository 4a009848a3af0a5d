// Method 0's test of one number, as the first versions of the speed test
// did it: trial division, then Miller-Rabin with the fewest bases proven
// enough for the number's size.
#pragma once
#include "core/u128.h"

bool basic_is_prime(u64 n);
