// The self-test's check of every speed-test method on a known range.
#pragma once
#include <string>

// which = 0: [0, 2^21) (155,611 primes, sum 156,592,635,694); which = 1:
// [2^35, 2^35 + 2^21) (86,219 primes, sum 2,962,552,888,879,509). Runs the
// available methods 0, 1, 2, 3, 4, 5, 7 in that order. Returns 1 when all
// agree with the known count and sum, else 0 at the first that does not;
// text gets the English message either way.
int method_self_check(int which, std::string& text);
