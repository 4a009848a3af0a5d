// CancelFlag: the stop request of one job, set by the window thread (or
// Ctrl+C in the command line) and polled by workers. It is atomic because a
// plain integer polled in a loop may never be seen to change.
#pragma once
#include <atomic>
#include <cstdint>

using CancelFlag = std::atomic<std::int32_t>;

inline bool cancel_requested(const CancelFlag* flag) {
    return flag != nullptr && flag->load(std::memory_order_relaxed) != 0;
}
