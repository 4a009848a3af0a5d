// The speed test's pre-sieve of one block and its exact sieve of a range,
// over the odd numbers only: flag i stands for lo + 2i + 1.
#pragma once
#include <cstdint>

#include "core/u128.h"

constexpr u64 SPEED_BLOCK = 65536;  // numbers in a block; lo is always a multiple

// 32,768 flags for the odd numbers of [lo, lo + 65,536): 1 when the number
// has no prime factor up to 4,093 (the number 1 keeps its flag). Below
// 4,093^2 the flags are exactly the odd primes (and 1).
void presieve_block(std::uint8_t* flags, u64 lo);

// length / 2 flags for the odd numbers of [lo, lo + length), length a
// multiple of 65,536: 1 when the number has no prime factor below 2^20 but
// itself (1 excluded), which is exactly the odd primes while lo + length <= 2^40.
void sieve_range(std::uint8_t* flags, u64 lo, u64 length);

// The flagged numbers of one block in increasing order, written branch-free
// (every value is written, the index advances by the flag), so out needs
// 32,768 entries; returns how many. The 32-bit list (lo + 65,536 <= 2^31)
// leaves out the number 1.
int survivors32(const std::uint8_t* flags, u64 lo, u32* out);
int survivors64(const std::uint8_t* flags, u64 lo, u64* out);
