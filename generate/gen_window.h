// One sieve window of random-prime generation: 8,192 candidates in an
// arithmetic progression from a random start, sieved and given a base-2
// round each until one passes.
#pragma once
#include <cstdint>

#include "core/bignum.h"
#include "core/cancel.h"
#include "generate/generation_job.h"

struct GenWindowResult {
    bool found = false;  // out holds a candidate that passed its base-2 round(s)
    u64 tried = 0;       // candidates that reached the base-2 round
};

// The start of a window: ceil(g/64) random words masked to g bits with bit
// g - 1 set; RSA also bit g - 2 and bit 0, safe bits 0 and 1 (3 mod 4),
// general bit 0. g is bits - 1 for a safe prime (the window searches q),
// else bits. False when the random source failed.
bool gen_window_start(GenerationJob& job, int bits, int kind, BigNum& start);

// Sieves the window of `start` and runs the base-2 rounds of its survivors
// in increasing order; for a safe prime q = start + 4i, 2q + 1 must pass its
// own base-2 round too. Ends early when stop or the job's cancel flag is set,
// or when a candidate leaves the size.
GenWindowResult gen_window(GenerationJob& job, int bits, int kind, const BigNum& start,
                           const CancelFlag& stop, BigNum& out);

// The sieve alone: survivor[i] is 1 when start + step*i (and, for a safe
// prime, 2(start + 4i) + 1) has no odd prime factor below `bound` (at most
// 2^20), and for RSA start + 2i is not 1 mod 65,537. The start must exceed
// 2^20, so that no candidate is itself a sieving prime. Exposed for tests.
void gen_window_sieve(const BigNum& start, int kind, std::uint32_t bound, unsigned char* survivor);

// 4 for a safe prime's q (3 mod 4), else 2.
inline int gen_window_step(int kind) {
    return kind == GEN_SAFE ? 4 : 2;
}
