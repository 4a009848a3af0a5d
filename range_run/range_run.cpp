// The life of one range count: the input read and checked, the range thread
// (which creates the list file for Save List, counts, and puts the file in
// place), its end, and a stop from outside.
#include "range_run/range_run.h"

#include "core/number_text.h"

namespace {

void range_thread(void* arg) {
    RangeRun& run = *static_cast<RangeRun*>(arg);
    if (run.save) {
        if (!range_list_open(run.list, run.list.path, run.job)) {
            run.list_outcome = ListOutcome::failed;
            post_message(run.job.sink, MSG_RANGE_DONE, 0, 0);
            return;
        }
        run.job.per_prime = range_write_prime;
        run.job.per_prime_user = &run.list;
    }
    range_job_run(run.job);
    if (run.save) run.list_outcome = range_list_close(run.list);
    post_message(run.job.sink, MSG_RANGE_DONE, 0, 0);
}

int read_one(const char16_t* text, std::size_t length, BigNum& value) {
    if (length > static_cast<std::size_t>(RANGE_TEXT_MAX)) return PARSE_INVALID;
    return parse_number(text, length, value);
}

}  // namespace

RangeInput range_read_bounds(const char16_t* from, std::size_t from_length, const char16_t* to,
                             std::size_t to_length, RangeBounds& bounds) {
    const std::size_t limit = static_cast<std::size_t>(RANGE_TEXT_MAX);
    if (from_length > limit || to_length > limit) return RangeInput::too_long;
    const int a = read_one(from, from_length, bounds.from);
    const int b = read_one(to, to_length, bounds.to);
    if (a == PARSE_TOO_LARGE || b == PARSE_TOO_LARGE) return RangeInput::too_large;
    if (a != PARSE_OK || b != PARSE_OK) return RangeInput::invalid;
    if (bn_cmp(bounds.from, bounds.to) > 0) std::swap(bounds.from, bounds.to);
    bounds.width = bn_sub(bounds.to, bounds.from);
    // Compared as big numbers: a width above 2^64 must not wrap into a small one.
    if (bn_bit_length(bounds.to) > 64 && bn_cmp(bounds.width, bn_from_u64(BIG_RANGE_WIDTH_MAX)) > 0)
        return RangeInput::too_wide;
    return RangeInput::ok;
}

bool range_start(RangeRun& run, const RangeBounds& bounds, const RangeSettings& settings) {
    if (run.running) return false;
    range_job_prepare(run.job, bounds.from, bounds.to, settings.threads);
    run.job.sink = settings.sink;
    run.job.per_prime = nullptr;
    run.job.per_prime_user = nullptr;
    run.save = !settings.list_path.empty();
    run.width = bounds.width.len > 0 ? bounds.width.limb[0] : 0;
    run.chunk_count = range_chunk_count(run.width, range_chunk_size(run.width));
    run.list.path = settings.list_path;
    run.list.written.store(0);
    run.list.last_offset.store(0);
    run.list.write_error = false;
    run.list_outcome = ListOutcome::failed;
    run.running = thread_start(run.thread, range_thread, &run);
    return run.running;
}

void range_cancel(RangeRun& run) {
    if (run.running) run.job.cancel.store(1);
}

void range_ended(RangeRun& run) {
    if (!run.running) return;
    thread_join(run.thread);
    run.running = false;
}

bool range_stop(RangeRun& run, int wait_ms) {
    if (!run.running) return true;
    run.job.cancel.store(1);
    if (!thread_join(run.thread, wait_ms)) return false;
    run.running = false;
    return true;
}

RangeProgress range_progress(const RangeRun& run) {
    RangeProgress p;
    p.writing = run.save;
    if (run.save) {
        const u64 width = run.width;
        p.written = run.list.written.load();
        p.percent = width == 0 ? 0
                               : static_cast<double>(run.list.last_offset.load()) * 100.0 /
                                     static_cast<double>(width);
    } else {
        p.percent = static_cast<double>(run.job.finished_chunks.load()) * 100.0 /
                    static_cast<double>(run.chunk_count);
    }
    return p;
}
