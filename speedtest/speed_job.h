// One speed-test job: what to run (threads, size, method), where progress
// goes, the stop request, and each method's result. The window keeps one
// for its Benchmark screen and the command line one for `quorvel bench`.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/u128.h"
#include "platform/platform.h"
#include "platform/user.h"

constexpr int SPEED_METHOD_SLOTS = 8;
constexpr int SPEED_COMPARE_ALL = -1;  // the method list of Compare All
constexpr int SPEED_FASTEST = -2;      // "Fastest available", resolved per size
constexpr int GPU_ERROR_CAPACITY = 2048;

struct SpeedTestJob {
    std::int32_t threads = 1;  // 1..256
    std::int32_t size = 1;     // row of known_answer
    std::int32_t method = SPEED_FASTEST;
    MessageSink sink;                           // progress and end; empty: none
    std::atomic<std::int32_t> stop_request{0};  // set from outside, read by the run

    // Per method (indexed by method 0..7).
    std::int32_t ran[SPEED_METHOD_SLOTS] = {};     // 1 when it ended with a result (passed or not)
    std::int32_t passed[SPEED_METHOD_SLOTS] = {};  // 1 when last, sum and count match the known answer
    double seconds[SPEED_METHOD_SLOTS] = {};
    u64 last[SPEED_METHOD_SLOTS] = {};    // the N-th prime found (or the last one, when fewer)
    u64 tested[SPEED_METHOD_SLOTS] = {};  // numbers that went to a primality test (0 for the sieve)
    u128 sum[SPEED_METHOD_SLOTS] = {};
    u64 count[SPEED_METHOD_SLOTS] = {};  // primes found: N, or fewer when the method undercounts
    std::int32_t skipped[SPEED_METHOD_SLOTS] = {};

    std::int32_t cancelled = 0;  // the job ended on stop_request
    std::int32_t shown_method = 0;
    std::int32_t gpu_failed = 0;
    LocalDateTime started;

    // Engine experiments, kept when the job is cleared.
    std::int32_t poll_ms = 0;     // 0: event-driven collection; n > 0: collect every n ms
    std::int32_t block_bits = 0;  // 0: automatic batch size; 16..22: 2^(bits - 16) blocks a batch

    // Why the graphics-card method failed (UTF-8); kept when the job is cleared.
    char gpu_error[GPU_ERROR_CAPACITY] = {};
};

// Zeroes everything but the engine experiments and the graphics-card text.
void speed_job_clear(SpeedTestJob& job);
