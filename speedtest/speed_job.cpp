/*
 * Restores the defaults (one thread, size 1, SPEED_FASTEST, an empty sink), zeroes each method
 * slot, the stop request and end flags, and resets started.
 */
#include "speedtest/speed_job.h"

void speed_job_clear(SpeedTestJob& job) {
    job.threads = 1;
    job.size = 1;
    job.method = SPEED_FASTEST;
    job.sink = MessageSink{};
    job.stop_request.store(0);
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) {
        job.ran[m] = job.passed[m] = job.skipped[m] = 0;
        job.seconds[m] = 0;
        job.last[m] = job.tested[m] = job.count[m] = 0;
        job.sum[m] = 0;
    }
    job.cancelled = 0;
    job.shown_method = 0;
    job.gpu_failed = 0;
    job.started = LocalDateTime{};
}
