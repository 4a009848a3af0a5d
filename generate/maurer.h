// Proven random primes by Maurer's method: a chain of primes, each about
// half the size of the one above, from a prime below 2^64 that the exact
// test proves up to the result, every step proved by Pocklington's theorem.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/bignum.h"
#include "generate/generation_job.h"

constexpr int MAURER_ONE_THREAD_MAX_BITS = 256;  // smaller steps: thread start-up costs more than the search
constexpr int MAURER_PROGRESS_TRIES = 16;        // worker 0 reports after every 16 of its tries

// Shared by the workers of one step: find p = 2 R q + 1 of `bits` bits.
struct MaurerStep {
    BigNum q;      // the proven prime below
    int bits = 0;  // the target size d
    std::atomic<std::int32_t> found{0};
    BigNum p, R;  // the result, written by the worker that sets found
    std::int32_t base = 0;
    GenerationJob* job = nullptr;
};

// The parallel_run routine of one step: draws R uniformly in I + 1 .. 2I with
// I = floor(2^(d-1) / 2q) until p = 2 R q + 1 has d bits, no odd prime factor
// below 65,536 and a Pocklington base among 2, 3, 5, 7, 11, 13 proves it;
// every R tried adds one to job.candidates.
void maurer_step_worker(void* step, int index);

// Builds the chain for job.bits (> 64) into job.certificate, stores the top
// prime in job.first and verifies the whole certificate. 1 when it holds;
// 0 when stopped or when the check fails (job.certificate_failed is then set).
int maurer_generate(GenerationJob& job);
