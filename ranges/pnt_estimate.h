// What the prime number theorem predicts for a range, and what Save List
// asks before writing a large file.
#pragma once
#include "core/bignum.h"

// The integral of 1 / ln t over From..To (midpoint rule, 4,000 steps), or
// (To - From + 1) / ln To above 2^64; rounded to a whole number.
u64 pnt_estimate(const BigNum& from, const BigNum& to);

// Save List's size question: about million_primes million primes in a file
// of roughly megabytes MB; ask when that is over 50 million primes.
struct ListSizeQuestion {
    bool ask = false;
    double million_primes = 0;
    double megabytes = 0;
};
ListSizeQuestion list_size_question(u64 width, int to_bits);
