// The physical cores of the machine in the order the speed test places its
// worker threads on them, and the placement rounds over that table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/processor_info.h"

constexpr int CORE_TABLE_MAX = 1024;
constexpr int PLACEMENT_MAX = 256;
constexpr int THREADS_MAX = 256;

struct CoreEntry {
    std::uint16_t group = 0;
    std::uint64_t mask = 0;    // its logical processors within the group
    std::int32_t logical = 0;  // bits set in mask
};

struct CoreTable {
    std::int32_t count = 0;
    CoreEntry core[CORE_TABLE_MAX];
};

// The table from the system's core records: the first 1,024 records that
// have a mask, in the order given, then dealt round-robin over the
// processor groups (the first untaken core of group 0, of group 1, ... of
// the largest group, again from group 0), which alternates sockets where
// each socket has its own group.
void build_core_table(CoreTable& table, const ProcessorCoreRecord* records, std::size_t count);
// This machine's table, built once per process on first use.
const CoreTable& core_table();

// Placement entries (indices into the table) in rounds r = 0, 1, ...: each
// core whose logical count exceeds r gives one entry per round, in table
// order; at most `capacity` (and 256) entries. Returns how many. Worker i
// is bound to the whole mask of entry i's core.
int placement_list(const CoreTable& table, int* entries, int capacity);

// Physical cores: the table's count, or the logical count when the table is
// empty; never more than the logical count (itself 1..256).
int core_count_of(const CoreTable& table, int logical);
// This machine's: logical = min(active processors, 256).
int logical_thread_count();
int core_count();
