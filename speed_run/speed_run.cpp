// The run thread of a speed test: the method list, one engine run per
// method, and the end message. A graphics-card failure that no stop caused
// lets Compare All go on with the next method; any other failure ends the list.
#include "speed_run/speed_run.h"

#include <algorithm>

#include "speedtest/core_table.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr int PROGRESS_MAX = 1000;

void run_thread(void* arg) {
    SpeedRun& run = *static_cast<SpeedRun*>(arg);
    speed_run_methods(run);
}

}  // namespace

int speed_method_list(int size, int method, MethodAvailable available, FastestMethod fastest, int* list,
                      std::int32_t* skipped) {
    if (method != SPEED_COMPARE_ALL) {
        list[0] = method == SPEED_FASTEST ? fastest(size) : method;
        return 1;
    }
    int count = 0;
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) {
        if (!available(m)) continue;
        if ((m == METHOD_BASIC && size >= 2) ||
            ((m == METHOD_THREE_ROUNDS || m == METHOD_ONE_ROUND) && size >= 3)) {
            skipped[m] = 1;
            continue;
        }
        list[count++] = m;
    }
    return count;
}

bool speed_run_start(SpeedRun& run, const SpeedRunSettings& settings) {
    if (run.running) return false;
    SpeedTestJob& job = run.job;
    speed_job_clear(job);
    const int all = logical_thread_count();
    job.threads = settings.threads <= 0 ? all : std::min(settings.threads, all);
    job.size = std::clamp(settings.size, 0, SPEED_SIZE_COUNT - 1);
    job.method = settings.method;
    job.sink = settings.sink;
    local_date_time_now(job.started);
    run.compare_all = settings.method == SPEED_COMPARE_ALL;
    run.engine_failed = false;
    const MethodAvailable available = run.available != nullptr ? run.available : method_available;
    const FastestMethod fastest = run.fastest != nullptr ? run.fastest : fastest_method;
    // Resolved here, on the caller's thread, so the timing caches fill before the run.
    run.list_count = speed_method_list(job.size, job.method, available, fastest, run.list, job.skipped);
    job.shown_method = run.list_count > 0 ? run.list[run.list_count - 1]
                                          : (job.method >= 0 ? job.method : fastest(job.size));
    run.running = thread_start(run.thread, run_thread, &run);
    return run.running;
}

void speed_run_methods(SpeedRun& run) {
    SpeedTestJob& job = run.job;
    const int L = run.list_count;
    for (int k = 0; k < L; ++k) {
        if (job.stop_request.load() != 0) break;
        const int method = run.list[k];
        post_message(job.sink, MSG_SPEED_METHOD, static_cast<std::uintptr_t>(method), k);
        if (run_method(run.engine, job, method, k * PROGRESS_MAX / L, PROGRESS_MAX / L) != 0) continue;
        if (job.stop_request.load() != 0) break;
        if (method == METHOD_GRAPHICS) {
            job.gpu_failed = 1;
            continue;
        }
        run.engine_failed = true;
        break;
    }
    job.cancelled = job.stop_request.load() != 0 ? 1 : 0;
    post_message(job.sink, MSG_SPEED_DONE, 0, 0);
}

void speed_run_cancel(SpeedRun& run) {
    if (run.running) run.job.stop_request.store(1);
}

void speed_run_ended(SpeedRun& run) {
    if (!run.running) return;
    thread_join(run.thread);
    run.running = false;
}

bool speed_run_stop(SpeedRun& run, int wait_ms) {
    if (!run.running) return true;
    run.job.stop_request.store(1);
    if (!thread_join(run.thread, wait_ms)) return false;
    run.running = false;
    return true;
}

SpeedOutcome speed_outcome(const SpeedRun& run) {
    const SpeedTestJob& job = run.job;
    if (run.compare_all) return SpeedOutcome::result;  // its page shows what ran
    // A failure the user did not cause is never shown as a cancel, nor as a pass.
    if (job.gpu_failed != 0 && job.cancelled == 0) return SpeedOutcome::gpu_failed;
    if (run.engine_failed && job.cancelled == 0) return SpeedOutcome::engine_failed;
    if (job.ran[job.shown_method] == 0 || job.cancelled != 0) return SpeedOutcome::cancelled;
    return SpeedOutcome::result;
}
