// One speed test of the Benchmark screen (and of `quorvel bench`): owns the
// job, the engine with its worker pool, and the run thread that runs the
// method list. It reports through the job's sink: MSG_SPEED_METHOD as each
// method starts (word: method, value: position in the list),
// MSG_SPEED_PROGRESS (word: 0..1000) and MSG_SPEED_DONE at the end.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "speedtest/speed_engine.h"

struct SpeedRunSettings {
    MessageSink sink;
    int threads = 1;  // <= 0: all
    int size = 1;
    int method = SPEED_FASTEST;  // 0..7, SPEED_FASTEST or SPEED_COMPARE_ALL
};

// The methods a job runs, in order. Compare All: 0..7 without the methods
// `available` refuses (silently) and with skipped[m] = 1 for method 0 from
// size 2 and methods 1 and 2 at size 3. A single method: itself, with
// SPEED_FASTEST resolved by `fastest` for the size. Returns the count.
using MethodAvailable = bool (*)(int method);
using FastestMethod = int (*)(int size);
int speed_method_list(int size, int method, MethodAvailable available, FastestMethod fastest, int* list,
                      std::int32_t* skipped);

// How a job ended, for what the user is shown.
enum class SpeedOutcome {
    result,         // the method (or the list) ended with results, PASSED or FAILED
    cancelled,      // stopped by the user before the single method ended
    gpu_failed,     // the single graphics-card run failed (its reason in job.gpu_error)
    engine_failed,  // the workers or the arrays could not be had
};

struct SpeedRun {
    SpeedTestJob job;
    SpeedEngine engine;
    ThreadHandle thread;
    bool running = false;
    bool compare_all = false;
    bool engine_failed = false;  // a CPU method returned 0 without a stop request
    int list[SPEED_METHOD_SLOTS] = {};
    int list_count = 0;
    // Chosen by the caller before the first start.
    MethodAvailable available = nullptr;  // null: method_available
    FastestMethod fastest = nullptr;      // null: fastest_method
};

// Clears the job, fixes the threads, the size, the method list and the
// start time, and starts the run thread; false when it could not start.
bool speed_run_start(SpeedRun& run, const SpeedRunSettings& settings);
// The run thread's work, for a caller that waits anyway.
void speed_run_methods(SpeedRun& run);
// Asks the job to stop; MSG_SPEED_DONE follows.
void speed_run_cancel(SpeedRun& run);
// After MSG_SPEED_DONE: waits for the run thread and releases it.
void speed_run_ended(SpeedRun& run);
// Cancels and waits up to wait_ms (< 0: for ever); false when it did not end in time.
bool speed_run_stop(SpeedRun& run, int wait_ms);

SpeedOutcome speed_outcome(const SpeedRun& run);
