// The base-2 strong pseudoprimes below 2^38 as the speed test strikes them
// out: one round of base 2 plus these tables answers exactly below 2^38.
#pragma once
#include <cstdint>

#include "core/u128.h"

// Positions in the two ascending tables (below 2^32: core/spsp2_table.h;
// from 2^32 to 2^38: speedtest/spsp2_table38.h), set once per scan by binary
// search and walked forward with the survivors.
struct TableCursor {
    int below_2_32 = 0;
    int from_2_32 = 0;
};
TableCursor table_cursor(u64 lo);  // the first entries >= lo

// Clears the flag of every flagged n[i] that is in a table; n ascending and
// at least the cursor's lo.
void strike_pseudoprimes32(const u32* n, int count, std::uint8_t* flags, TableCursor& cursor);
void strike_pseudoprimes64(const u64* n, int count, std::uint8_t* flags, TableCursor& cursor);
