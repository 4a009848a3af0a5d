// Primes of many sizes without a slow search: the first prime at or above
// floor(sqrt(2) * 2^(b - 1/2)) or floor(sqrt(3) * 2^(b - 1)), whose bits look
// random. The offsets were found once with PARI/GP's nextprime; the suites
// check each prime with GMP before use.
#pragma once
#include <gmp.h>

namespace sample_primes {

struct Offsets {
    int bits;
    unsigned long from_sqrt2, from_sqrt3;
};

const Offsets OFFSETS[] = {
    {65, 37, 4},       {80, 28, 19},       {100, 32, 54},      {127, 24, 3},    {128, 24, 235},
    {129, 189, 176},   {130, 83, 61},      {192, 107, 59},     {200, 242, 170}, {256, 46, 124},
    {512, 257, 122},   {521, 147, 312},    {700, 143, 926},    {1024, 37, 537}, {1500, 1187, 1082},
    {2048, 3428, 768}, {3072, 2382, 2207}, {4096, 8080, 9140},
};

// Sets p to the prime of `bits` bits from the sqrt(2) (family 2) or sqrt(3)
// (family 3) start; false when the table has no such size.
inline bool make(mpz_ptr p, int bits, int family) {
    for (const Offsets& o : OFFSETS) {
        if (o.bits != bits) continue;
        mpz_set_ui(p, family == 2 ? 1 : 3);
        mpz_mul_2exp(p, p, family == 2 ? 2 * bits - 1 : 2 * bits - 2);
        mpz_sqrt(p, p);
        mpz_add_ui(p, p, family == 2 ? o.from_sqrt2 : o.from_sqrt3);
        return true;
    }
    return false;
}

}  // namespace sample_primes
