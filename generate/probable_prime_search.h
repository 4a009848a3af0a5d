// Random probable primes above 64 bits: windows of candidates searched on
// every thread, then the accepted candidate confirmed by Baillie-PSW and 63
// random-base rounds spread over the threads.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/bignum.h"
#include "generate/generation_job.h"

// Shared by the search workers of one find_probable_prime call.
struct GenSearch {
    int bits = 0;
    int kind = GEN_GENERAL;
    CancelFlag stop{0};                  // a candidate was found, or the job stopped
    std::atomic<std::int32_t> found{0};  // set once, by the worker whose candidate is kept
    BigNum candidate;
    GenerationJob* job = nullptr;
};

// The parallel_run routine: searches windows until a candidate is found or
// the job stops, adding each window's tried count to job.candidates; worker
// 0 posts MSG_GENERATE_PROGRESS after every fourth window.
void gen_worker(void* search, int index);

// A confirmed probable prime of exactly `bits` bits (bits > 32), with the
// random-base rounds it passed; for a safe prime (kind GEN_SAFE) the q of
// bits - 1 bits whose p = 2q + 1, of `bits` bits, has passed a base-2 round.
// False when the job was stopped.
bool find_probable_prime(GenerationJob& job, int bits, int kind, BigNum& out, std::int32_t& rounds);
