// The find_factor callbacks: rho, then the elliptic-curve method on every
// thread (interactive) or on one thread with fixed curves (self-test).
#pragma once
#include <atomic>

#include "core/bignum.h"
#include "factor/factor_job.h"

// One parallel ECM run on one part.
struct EcmRun {
    FactorJob* job;
    const BigNum* part;
    std::atomic<std::int32_t> found{0};
    BigNum factor;
    u64 seed = 0;
};

void ecm_worker(void* run, int index);

// context: the FactorJob. Runs until a factor is found or job.stop is set.
int find_factor_interactive(const BigNum& part, void* job, BigNum& out);
// Deterministic: rho, then at most 400 curves with fixed sigmas on the
// calling thread. context is not used.
int find_factor_check(const BigNum& part, void* context, BigNum& out);
