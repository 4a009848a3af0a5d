// Crossing out, in a block of the wheel bitmap, the multiples of the primes
// above the table (2^25 < p <= sqrt of the block's last value), so that the
// block's survivors are exactly its primes (internal to ranges/).
#pragma once
#include <cstddef>

#include "core/cancel.h"
#include "ranges/range_count.h"
#include "ranges/wheel30.h"

constexpr std::size_t LARGE_CROSS_BLOCK_MAX = std::size_t{1} << 24;  // bytes

// Whether crossing out by those primes is cheaper than testing the
// survivors of the table's sieve one by one for the values a..b (b below
// 2^64, a at least (2^25 + 1)^2).
bool large_cross_pays(u64 a, u64 b);

// block[0 .. bytes) (at most LARGE_CROSS_BLOCK_MAX) holds wheel bytes first_byte on, already sieved by the
// table; clears the bits of the multiples p * q (q >= p) of every prime p
// from 2^25 to isqrt(last) that lie at or below last. The primes are found
// by a count of their own, which the cancel flag also stops.
RangeStatus cross_large_primes(u8* block, u64 first_byte, std::size_t bytes, u64 last,
                               const CancelFlag* cancel);
