// Allocation seam of the range count: plain malloc, with planned failures
// for the tests of every "no memory" path.
#include "ranges/range_memory.h"

#include <atomic>
#include <cstdlib>

namespace {

struct PlannedFault {
    std::atomic<int> skip{0};
    std::atomic<int> count{0};
};

PlannedFault g_faults[static_cast<int>(RangeBuffer::count)];

bool fault_fires(RangeBuffer kind) {
    PlannedFault& f = g_faults[static_cast<int>(kind)];
    if (f.count.load() <= 0) return false;
    if (f.skip.load() > 0) {
        f.skip.fetch_sub(1);
        return false;
    }
    return f.count.fetch_sub(1) > 0;
}

}  // namespace

void* range_allocate(std::size_t bytes, RangeBuffer kind) {
    if (fault_fires(kind)) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void range_release(void* block) {
    std::free(block);
}

void inject_range_allocation_fault(RangeBuffer kind, int skip, int count) {
    PlannedFault& f = g_faults[static_cast<int>(kind)];
    f.skip.store(skip);
    f.count.store(count);
}

void clear_range_allocation_faults() {
    for (PlannedFault& f : g_faults) {
        f.count.store(0);
        f.skip.store(0);
    }
}
