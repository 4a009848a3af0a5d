// Strike-out of the base-2 strong pseudoprimes: the flagged survivors are
// walked in increasing order beside a cursor into the ascending table, so a
// whole scan costs one binary search and one pass.
#include "speedtest/pseudoprime_tables.h"

#include <algorithm>

#include "core/spsp2_table.h"
#include "speedtest/spsp2_table38.h"

namespace {

constexpr u64 TWO_32 = u64{1} << 32;

template <typename Value, typename Entry>
void strike(const Value* n, int count, std::uint8_t* flags, const Entry* table, int table_count,
            int& cursor) {
    for (int i = 0; i < count; ++i) {
        if (flags[i] == 0) continue;
        while (cursor < table_count && table[cursor] < n[i]) ++cursor;
        if (cursor < table_count && table[cursor] == n[i]) flags[i] = 0;
    }
}

}  // namespace

TableCursor table_cursor(u64 lo) {
    TableCursor c;
    c.below_2_32 = lo >= TWO_32 ? SPSP2_COUNT
                                : static_cast<int>(std::lower_bound(SPSP2_TABLE, SPSP2_TABLE + SPSP2_COUNT,
                                                                    static_cast<u32>(lo)) -
                                                   SPSP2_TABLE);
    c.from_2_32 = static_cast<int>(std::lower_bound(SPSP2_38_TABLE, SPSP2_38_TABLE + SPSP2_38_COUNT, lo) -
                                   SPSP2_38_TABLE);
    return c;
}

void strike_pseudoprimes32(const u32* n, int count, std::uint8_t* flags, TableCursor& cursor) {
    strike(n, count, flags, SPSP2_TABLE, SPSP2_COUNT, cursor.below_2_32);
}

void strike_pseudoprimes64(const u64* n, int count, std::uint8_t* flags, TableCursor& cursor) {
    // The list is ascending: its part below 2^32 meets the first table, the rest the second.
    const int split = static_cast<int>(std::lower_bound(n, n + count, TWO_32) - n);
    strike(n, split, flags, SPSP2_TABLE, SPSP2_COUNT, cursor.below_2_32);
    strike(n + split, count - split, flags + split, SPSP2_38_TABLE, SPSP2_38_COUNT, cursor.from_2_32);
}
