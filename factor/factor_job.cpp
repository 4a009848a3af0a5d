// The background factorisation job: start, stop, watchdog and snapshots.
//
// factor_start ends any previous job, resets the one job record and starts
// the watchdog, then the factor thread. The factor thread runs factorise
// with the interactive callback and publishes the working list as a
// snapshot (under the lock, exclusive) at every progress point and once at
// the end, after which it sets done and posts one last message. The
// watchdog polls every 50 ms until done: a cancel request or a passed
// deadline sets the shared stop flag that every worker loop reads (and keeps
// setting it, since a successful ECM run clears it after stopping its own
// workers).
// A job that cannot start its threads ends at once as done with
// start_failed set, so it reads as failed, never as a complete
// factorisation with no factors. Without the watchdog there would be no time
// limit, so the factor thread is not started then either.
#include "factor/factor_job.h"

#include <mutex>

#include "factor/ecm_run.h"
#include "factor/factorise.h"

namespace {

constexpr int MAX_ECM_THREADS = 64;

FactorJob g_job;
ThreadHandle g_factor_thread;
ThreadHandle g_watchdog_thread;
std::atomic<bool> g_in_use{false};

int default_threads() {
    const int count = logical_processor_count();
    if (count <= 0) return 1;
    return count > MAX_ECM_THREADS ? MAX_ECM_THREADS : count;
}

void publish(FactorJob& job) {
    std::unique_lock<std::shared_mutex> guard(job.lock);
    job.snapshot = job.working;
    job.elapsed = clock_seconds() - job.start;
}

void notify(FactorJob& job) {
    post_message(job.sink, MSG_FACTOR_SNAPSHOT, 0, 0);
}

void factor_thread(void* arg) {
    auto& job = *static_cast<FactorJob*>(arg);
    factorise(job.number, job.working, find_factor_interactive, &job, factor_post, &job.stop);
    publish(job);
    job.done.store(1);
    notify(job);
}

void watchdog_thread(void* arg) {
    auto& job = *static_cast<FactorJob*>(arg);
    while (job.done.load() == 0) {
        if (job.cancelled.load() != 0) {
            job.stop.store(1);
        } else if (clock_seconds() > job.deadline) {
            job.timed_out.store(1);
            job.stop.store(1);
        }
        sleep_ms(FACTOR_WATCHDOG_MS);
    }
}

void reset(FactorJob& job, const BigNum& number, const FactorStartOptions& options) {
    job.number = number;
    job.stop.store(0);
    job.cancelled.store(0);
    job.timed_out.store(0);
    job.done.store(0);
    job.start_failed.store(0);
    job.threads = options.threads > 0
                      ? (options.threads > MAX_ECM_THREADS ? MAX_ECM_THREADS : options.threads)
                      : default_threads();
    list_clear(job.working);
    {
        std::unique_lock<std::shared_mutex> guard(job.lock);
        list_clear(job.snapshot);
        job.elapsed = 0;
    }
    job.curve_counter.store(0);
    job.sink = options.sink;
    job.start = clock_seconds();
    job.deadline = job.start + options.limit_seconds;
}

void end_without_start(FactorJob& job) {
    job.start_failed.store(1);
    publish(job);
    job.done.store(1);
    notify(job);
}

}  // namespace

FactorJob& factor_job() {
    return g_job;
}

void factor_post(void* job) {
    auto& j = *static_cast<FactorJob*>(job);
    publish(j);
    notify(j);
}

void factor_start(const BigNum& number, const FactorStartOptions& options) {
    factor_stop();
    reset(g_job, number, options);
    g_in_use.store(true);
    if (!options.start_thread(g_watchdog_thread, watchdog_thread, &g_job)) {
        g_watchdog_thread.impl = nullptr;
        end_without_start(g_job);
        return;
    }
    if (!options.start_thread(g_factor_thread, factor_thread, &g_job)) {
        g_factor_thread.impl = nullptr;
        end_without_start(g_job);  // done lets the watchdog end
    }
}

void factor_stop() {
    if (g_job.done.load() == 0 && (g_factor_thread.impl != nullptr || g_watchdog_thread.impl != nullptr)) {
        g_job.cancelled.store(1);
        g_job.stop.store(1);
    }
    if (g_factor_thread.impl != nullptr) thread_join(g_factor_thread);
    g_factor_thread.impl = nullptr;
    if (g_watchdog_thread.impl != nullptr) thread_join(g_watchdog_thread);
    g_watchdog_thread.impl = nullptr;
}

void factor_read(FactorView& view) {
    // done first: once it reads 1 the final snapshot is already published.
    const bool done = g_job.done.load() != 0;
    {
        std::shared_lock<std::shared_mutex> guard(g_job.lock);
        view.list = g_job.snapshot;
        view.elapsed = g_job.elapsed;
    }
    view.running = !done && g_factor_thread.impl != nullptr;
    view.start_failed = g_job.start_failed.load() != 0;
    view.timed_out = g_job.timed_out.load() != 0;
    view.cancelled = g_job.cancelled.load() != 0;
    view.complete = done && !view.start_failed && list_complete(view.list);
}

bool factor_in_use() {
    return g_in_use.load();
}
void factor_clear_in_use() {
    g_in_use.store(false);
}
