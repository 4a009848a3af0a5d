// The speed test's primality rounds on odd numbers below 2^31, in 32-bit
// Montgomery arithmetic (R = 2^32). Every function here answers, per
// number, exactly what one base-2 strong round answers (three rounds for
// three_bases32); they differ only in how many numbers they carry at once.
#pragma once
#include <cstdint>

#include "core/u128.h"

constexpr u32 ROUND32_LIMIT = u32{1} << 31;  // every number given is odd, 3 <= n < 2^31

// Method 1: strong rounds to the bases 2, 7 and 61 side by side (exact
// below 4,759,123,141); values below 64 are read from the mask of primes.
bool three_bases32(u32 n);

// Methods 2 and 3: one base-2 round on one number, and on four numbers
// with their steps interleaved; pass[i] is 1 when n[i] passes.
bool round32_one(u32 n);
void round32_four(const u32* n, std::uint8_t* pass);

// The lane kernels of methods 4 and 5: 32 and 64 numbers, bit i of the
// result is the pass of n[i]. The plain versions follow the lane arithmetic
// step by step in ordinary code: they are the reference the vector kernels
// (suffix _avx2, _avx512) are checked against, and run on any processor.
u32 round32_x32(const u32* n);
u64 round32_x64(const u32* n);
u32 round32_x32_avx2(const u32* n);    // needs AVX2
u64 round32_x64_avx512(const u32* n);  // needs AVX-512F
