// The generator: one whole generation of the job's kind and size, as the
// generator thread runs it.
#pragma once
#include "generate/generation_job.h"

// Runs the generation described by job.bits and job.kind (a valid size)
// and fills the result fields: success, cancelled, seconds and the numbers.
// Posts nothing.
void gen_generate(GenerationJob& job);

// The generator thread routine (its argument is the GenerationJob):
// gen_generate, then MSG_GENERATE_DONE.
void gen_thread(void* job);

// The small public exponents 3, 5, 17, 257 and 65,537 that suit an RSA key
// with primes p and q below 2^32: e < (p - 1)(q - 1) and e divides neither
// p - 1 nor q - 1. Returns how many were written to out (at most 5).
int rsa_valid_exponents(u64 p, u64 q, u64* out);

// FIPS 186-5's bound for RSA of n bits: |p - q| must exceed 2^T with
// T = max(floor(n/2), 101) - 100.
int rsa_distance_exponent(int bits);
