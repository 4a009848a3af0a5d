// Presieving: a segment of the wheel bitmap starts as the pattern of the
// numbers that no prime from 7 to 53 divides (those primes themselves are
// put back by the caller), copied from a few precomputed periodic patterns
// instead of being crossed out one prime at a time.
#pragma once
#include <cstddef>

#include "ranges/wheel30.h"

constexpr int PRESIEVE_PRIME_MAX = 53;
constexpr int PRESIEVE_TABLE_END = 16;                // table index of the first prime not presieved (59)
constexpr std::size_t PRESIEVE_SEGMENT_MAX = 262144;  // bytes a single fill may cover

// Builds the patterns on first use; false when there was no memory for them.
bool presieve_ready();
// seg[0 .. bytes) := the pattern of wheel bytes first_byte .. first_byte + bytes - 1.
void presieve_fill(u8* seg, u64 first_byte, std::size_t bytes);
