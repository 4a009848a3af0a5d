// The two counting paths behind range_count_pieces (internal to ranges/).
#pragma once
#include "ranges/piece_tally.h"

// Values below 2^64: the wheel sieve, with the exact 64-bit test on the
// survivors when sieving alone does not decide.
RangeStatus wheel_count(const RangeContext& context, PieceTally& tally);
// To above 2^64: a byte sieve by small primes, then Baillie-PSW.
RangeStatus big_count(const RangeContext& context, PieceTally& tally);
