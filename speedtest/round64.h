// The speed test's base-2 rounds from 2^31 up: 64-bit Montgomery
// arithmetic one and four at a time, and the floating-point lane kernels
// for numbers below 2^38. Every function answers, per number, exactly what
// one base-2 strong round answers.
#pragma once
#include <cstdint>

#include "core/u128.h"

constexpr u64 FP_ROUND_LIMIT = u64{1} << 38;  // the lane kernels take odd n, 3 <= n < 2^38

// One round on odd n >= 3 (below 2^64), one at a time and four interleaved.
bool round64_one(u64 n);
void round64_four(const u64* n, std::uint8_t* pass);

// The lane kernels of methods 4 and 5: 16 and 32 numbers, bit i of the
// result is the pass of n[i]. The plain versions are the references of the
// vector kernels (suffix _fma: four registers of four double lanes, needs
// AVX and FMA; _avx512: four registers of eight, needs AVX-512F).
u32 round64_x16(const u64* n);
u32 round64_x32(const u64* n);
u32 round64_x16_fma(const u64* n);
u32 round64_x32_avx512(const u64* n);
