// Planned failures of single file steps, for the tests of every caller's
// error paths. Product code never plans a fault, so the only cost there is
// one relaxed atomic load per step.
#include <atomic>
#include <mutex>

#include "platform/files.h"

namespace {

struct PlannedFault {
    int skip = 0;
    int count = 0;
    FileError error = FileError::none;
};

std::mutex fault_lock;
PlannedFault faults[static_cast<int>(FileStep::count)];
std::atomic<bool> any_fault_planned{false};

}  // namespace

void inject_file_fault(FileStep step, FileError error, int skip, int count) {
    std::lock_guard<std::mutex> hold(fault_lock);
    faults[static_cast<int>(step)] = PlannedFault{skip, count, error};
    any_fault_planned.store(true, std::memory_order_relaxed);
}

void clear_file_faults() {
    std::lock_guard<std::mutex> hold(fault_lock);
    for (PlannedFault& fault : faults) fault = PlannedFault{};
    any_fault_planned.store(false, std::memory_order_relaxed);
}

bool file_fault_fires(FileStep step, FileError& error) {
    if (!any_fault_planned.load(std::memory_order_relaxed)) return false;
    std::lock_guard<std::mutex> hold(fault_lock);
    PlannedFault& fault = faults[static_cast<int>(step)];
    if (fault.count <= 0) return false;
    if (fault.skip > 0) {
        --fault.skip;
        return false;
    }
    --fault.count;
    error = fault.error;
    return true;
}
