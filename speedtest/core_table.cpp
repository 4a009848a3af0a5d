// The core table and the thread placement rounds: one thread per core
// first, then a second on each core that has two, so the first threads of a
// run never share a core's execution units.
#include "speedtest/core_table.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "platform/platform.h"

void build_core_table(CoreTable& table, const ProcessorCoreRecord* records, std::size_t count) {
    CoreEntry taken[CORE_TABLE_MAX];
    int found = 0;
    int largest_group = 0;
    for (std::size_t i = 0; i < count && found < CORE_TABLE_MAX; ++i) {
        if (records[i].mask == 0) continue;
        taken[found].group = records[i].group;
        taken[found].mask = records[i].mask;
        taken[found].logical = std::popcount(records[i].mask);
        largest_group = std::max<int>(largest_group, records[i].group);
        ++found;
    }
    // Round-robin over the groups: next[g] is how far group g's list has been read.
    table.count = 0;
    std::unique_ptr<int[]> next(new int[static_cast<std::size_t>(largest_group) + 1]());
    while (table.count < found) {
        for (int g = 0; g <= largest_group; ++g) {
            int& at = next[static_cast<std::size_t>(g)];
            while (at < found && taken[at].group != g) ++at;
            if (at < found) table.core[table.count++] = taken[at++];
        }
    }
}

const CoreTable& core_table() {
    static const std::unique_ptr<CoreTable> table = [] {
        auto t = std::make_unique<CoreTable>();
        ProcessorLayout layout;
        if (read_processor_layout(layout)) build_core_table(*t, layout.cores.data(), layout.cores.size());
        return t;
    }();
    return *table;
}

int placement_list(const CoreTable& table, int* entries, int capacity) {
    capacity = std::min(capacity, PLACEMENT_MAX);
    int placed = 0;
    for (int round = 0; placed < capacity; ++round) {
        const int before = placed;
        for (int i = 0; i < table.count && placed < capacity; ++i)
            if (table.core[i].logical > round) entries[placed++] = i;
        if (placed == before) break;
    }
    return placed;
}

int core_count_of(const CoreTable& table, int logical) {
    const int cores = table.count > 0 ? table.count : logical;
    return std::min(cores, logical);
}

int logical_thread_count() {
    return std::clamp(logical_processor_count(), 1, THREADS_MAX);
}

int core_count() {
    return core_count_of(core_table(), logical_thread_count());
}
