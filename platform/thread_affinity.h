// Placing the calling thread on the logical processors of one core, for the
// speed test's worker pool. One implementation in platform/win32
// (SetThreadGroupAffinity), one in platform/posix (pthread_setaffinity_np).
#pragma once
#include <cstdint>

// Binds the calling thread to the logical processors of `mask` within
// processor group `group` (POSIX: processors 64 * group + bit). False when
// the system refuses; the thread then runs where the system puts it.
bool bind_current_thread(std::uint16_t group, std::uint64_t mask);
