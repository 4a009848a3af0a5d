// Crossing out the multiples of one sieving prime in a segment of the
// wheel bitmap.
#pragma once
#include <cstddef>

#include "ranges/wheel30.h"

// A sieving prime's place: the byte of its next multiple, relative to the
// segment's first byte, and the wheel bit of that multiple's cofactor.
// Packed as byte << 3 | step.
using WheelCursor = u32;

// The cursor of the first multiple p*q of prime p >= 7 (q prime to 30) at or
// above max(start, p^2), relative to wheel byte first_byte.
// packed_prime is (p / 30) << 3 | wheel bit of p mod 30 (SievePrimes::wheel).
WheelCursor wheel_cursor_at(u32 packed_prime, u64 first_byte, u64 start);

// Crosses out the prime's multiples in seg[0 .. bytes) from the cursor on;
// returns the cursor relative to the byte after the segment.
WheelCursor wheel_cross(u8* seg, std::size_t bytes, u32 packed_prime, WheelCursor cursor);
// The same, one multiple at a time: for a prime with few multiples in the
// segment, where setting up whole turns costs more than it saves.
WheelCursor wheel_cross_sparse(u8* seg, std::size_t bytes, u32 packed_prime, WheelCursor cursor);
