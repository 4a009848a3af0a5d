// Pocklington certificates of proven primes: the test of one step and the
// check of a whole chain.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"
#include "generate/generation_job.h"

// The Pocklington bases tried in turn for each step.
constexpr int POCKLINGTON_BASES[] = {2, 3, 5, 7, 11, 13};

enum class PocklingtonOutcome {
    proven,     // a^(p-1) = 1 and gcd(a^(2R) - 1, p) = 1: with q prime and q^2 > p, p is prime
    next_base,  // the gcd is p: this base says nothing
    composite,  // a^(p-1) != 1, or the gcd is a proper factor of p
    stopped,    // the cancel flag was set
};

// The Pocklington step for p = 2 R q + 1 (odd, at least 3) and base a >= 2.
// Computes x = a^(2R) mod p, then a^(p-1) = x^q.
PocklingtonOutcome pocklington_step(const BigNum& p, const BigNum& R, const BigNum& q, u64 a,
                                    const CancelFlag* cancel);

// The size chain of a proven prime of `bits` bits: s_0 = bits, then
// s_(i+1) = floor(s_i / 2) + 2 while s_i > 64. Returns its length (at most 24).
int certificate_size_chain(int bits, std::int32_t* sizes);

enum class CertificateFault {
    none,
    step_count,   // no steps, or more than 24
    size,         // the prime's bit length is not the size given (or the size is outside 2..4,096)
    not_exact,    // base 0, but the prime is not below 2^64 and prime by the exact test
    chain_ends,   // a Pocklington step with no prime below it
    bad_base,     // a base below 2
    equation,     // p_i != 2 R_i p_(i+1) + 1
    square,       // p_(i+1)^2 <= p_i
    pocklington,  // a^(p-1) != 1, or gcd(a^(2R) - 1, p) != 1
};

struct CertificateCheck {
    int step = -1;  // the first failing step, checked from the last up; -1 when none
    CertificateFault fault = CertificateFault::none;
};

// The first step that fails, from the last up (the step count first).
CertificateCheck certificate_check(const Certificate& certificate);

// 1 when every step holds, from the last up: each p_i has sizes_i bits;
// base 0: p_i is below 2^64 and prime by the exact test; otherwise
// p_i = 2 R_i p_(i+1) + 1, p_(i+1)^2 > p_i and the Pocklington step with
// base a_i proves p_i. 0 otherwise (also for 0 or more than 24 steps).
int certificate_verify(const Certificate& certificate);
