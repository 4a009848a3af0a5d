// The parallel count: chunks of at least 4 Mi numbers, about 4,096 of them
// for wide ranges, handed to the workers in groups of consecutive chunks by
// an atomic counter (a group carries its sieve from chunk to chunk, so the
// sieving primes are placed once per group rather than once per chunk; the
// groups are small enough that fast threads take more of them). Each chunk
// has its own tally, written only by the worker that counts it; the
// tallies are joined in chunk order once every worker has ended.
#include "ranges/range_job.h"

#include <algorithm>

#include "core/parallel_run.h"
#include "ranges/range_memory.h"

namespace {

constexpr u64 GROUPS_PER_THREAD = 8;
constexpr u64 GROUPS_PER_THREAD_TESTED = 2;
constexpr std::size_t RANGE_CROSS_MEMORY = std::size_t{64} << 20;
constexpr std::size_t RANGE_CROSS_BLOCK_MIN = std::size_t{4} << 20;
constexpr std::size_t RANGE_CROSS_BLOCK_STEP = std::size_t{256} << 10;  // the segment

struct WorkerNote {
    RangeJob* job;
    int index;
};

void on_chunk_done(void* user, u64) {
    auto* note = static_cast<WorkerNote*>(user);
    note->job->finished_chunks.fetch_add(1);
    if (note->index == 0) range_post_progress(*note->job);
}

void range_worker(void* arg, int index) {
    RangeJob& job = *static_cast<RangeJob*>(arg);
    WorkerNote note{&job, index};
    for (;;) {
        const u64 group = job.next_group.fetch_add(1);
        if (group >= job.group_count || cancel_requested(&job.cancel)) return;
        const u64 first = group * job.group_size;
        const u64 end = std::min(first + job.group_size, job.chunk_count);
        const u64 lo = first * job.chunk_size;
        const u64 hi = end == job.chunk_count ? job.context.width : end * job.chunk_size - 1;
        const RangeStatus status = range_count_pieces(job.context, lo, hi, job.chunk_size,
                                                      job.chunk_tallies + first, on_chunk_done, &note);
        if (status == RangeStatus::no_memory) {
            job.failed_memory.store(1);
            job.cancel.store(1);  // the others stop too: the count cannot be complete
            return;
        }
    }
}

bool allocate_chunks(RangeJob& job) {
    job.chunk_tallies =
        static_cast<RangeTally*>(range_allocate(sizeof(RangeTally) * job.chunk_count, RangeBuffer::tallies));
    job.list_storage =
        static_cast<u64*>(range_allocate(sizeof(u64) * LISTED_CHUNKS * RANGE_LIST_MAX, RangeBuffer::tallies));
    if (job.chunk_tallies == nullptr || job.list_storage == nullptr) return false;
    for (u64 k = 0; k < job.chunk_count; ++k) {
        job.chunk_tallies[k] = RangeTally{};
        if (k < LISTED_CHUNKS) job.chunk_tallies[k].list = job.list_storage + k * RANGE_LIST_MAX;
    }
    return true;
}

void release_chunks(RangeJob& job) {
    range_release(job.chunk_tallies);
    range_release(job.list_storage);
    job.chunk_tallies = nullptr;
    job.list_storage = nullptr;
}

RangeStatus count_chunks(RangeJob& job) {
    const u64 width = job.context.width;
    job.chunk_size = range_chunk_size(width);
    job.chunk_count = range_chunk_count(width, job.chunk_size);
    if (!allocate_chunks(job)) {
        release_chunks(job);
        return RangeStatus::no_memory;
    }
    const u64 workers = std::min<u64>(static_cast<u64>(job.threads), job.chunk_count);
    // Above (2^25 + 1)^2 each block of a group finds the primes above the
    // table afresh: fewer, longer groups there.
    const u64 per_thread = job.context.big == 0 && job.context.exact_by_sieve == 0 ? GROUPS_PER_THREAD_TESTED
                                                                                   : GROUPS_PER_THREAD;
    job.group_size = std::max<u64>(1, job.chunk_count / (workers * per_thread));
    job.group_count = (job.chunk_count + job.group_size - 1) / job.group_size;
    parallel_run(static_cast<int>(std::min(workers, job.group_count)), range_worker, &job);
    RangeStatus status = RangeStatus::done;
    if (job.failed_memory.load() != 0)
        status = RangeStatus::no_memory;
    else if (job.finished_chunks.load() != job.chunk_count)
        status = RangeStatus::stopped;  // cancelled, or a worker thread never started
    else
        range_join(job.chunk_tallies, job.chunk_count, job.totals, job.list);
    release_chunks(job);
    return status;
}

}  // namespace

u64 range_chunk_size(u64 width) {
    if (width == ~u64{0}) return CHUNK_SIZE_WHOLE_RANGE;
    const u64 c = (width + 1) / CHUNK_TARGET_COUNT + 1;
    return c >= CHUNK_SIZE_MIN ? c : CHUNK_SIZE_MIN;
}

u64 range_chunk_count(u64 width, u64 chunk_size) {
    return width / chunk_size + 1;
}

void range_join(const RangeTally* tallies, u64 count, RangeTally& totals, u64* list) {
    totals = RangeTally{};
    totals.list = list;
    bool any = false;
    for (u64 k = 0; k < count; ++k) {
        const RangeTally& c = tallies[k];
        for (int i = 0; i < c.listed && totals.listed < RANGE_LIST_MAX; ++i)
            list[totals.listed++] = c.list[i];
        if (c.count == 0) continue;
        if (!any) {
            totals.count = c.count;
            totals.twins = c.twins;
            totals.gap = c.gap;
            totals.gap_start = c.gap_start;
            totals.first = c.first;
            totals.last = c.last;
            any = true;
            continue;
        }
        const u64 d = c.first - totals.last;
        totals.twins += c.twins + (d == 2 ? 1 : 0);
        if (d > totals.gap) {
            totals.gap = d;
            totals.gap_start = totals.last;
        }
        if (c.gap > totals.gap) {
            totals.gap = c.gap;
            totals.gap_start = c.gap_start;
        }
        totals.count += c.count;
        totals.last = c.last;
    }
}

int range_thread_count() {
    const int n = logical_processor_count();
    return n <= 0 ? 1 : std::min(n, RANGE_THREADS_MAX);
}

void range_job_prepare(RangeJob& job, const BigNum& from, const BigNum& to, int threads) {
    job.from = from;
    job.to = to;
    job.threads = std::clamp(threads, 1, RANGE_THREADS_MAX);
    job.cancel.store(0);
    job.context = RangeContext{};
    job.chunk_size = job.chunk_count = job.group_count = 0;
    job.group_size = 1;
    job.next_group.store(0);
    job.finished_chunks.store(0);
    job.failed_memory.store(0);
    job.progress_posted.store(clock_seconds());
    job.totals = RangeTally{};
    job.totals.list = job.list;
    job.seconds = 0;
    job.success = false;
    job.failure = RangeFailure::none;
}

void range_post_progress(RangeJob& job) {
    const double now = clock_seconds();
    double last = job.progress_posted.load();
    if (now - last < RANGE_PROGRESS_SECONDS) return;
    if (job.progress_posted.compare_exchange_strong(last, now))
        post_message(job.sink, MSG_RANGE_PROGRESS, 0, 0);
}

void range_job_run(RangeJob& job) {
    const double started = clock_seconds();
    RangeStatus status;
    if (!range_setup(job.context, job.from, job.to, &job.cancel)) {
        job.failure = RangeFailure::no_table;
        status = RangeStatus::no_memory;
    } else if (job.per_prime != nullptr) {
        // One thread: the context's own block length.
        job.totals.list = nullptr;
        status =
            range_count(job.context, 0, job.context.width, job.totals, job.per_prime, job.per_prime_user);
        job.totals.list = job.list;
    } else {
        // About 64 MiB of blocks over all the threads, 4 to 16 MiB each.
        const std::size_t per_thread = RANGE_CROSS_MEMORY / static_cast<std::size_t>(job.threads);
        job.context.cross_block_bytes = std::clamp(per_thread & ~(RANGE_CROSS_BLOCK_STEP - 1),
                                                   RANGE_CROSS_BLOCK_MIN, RANGE_CROSS_BLOCK_ONE_THREAD);
        status = count_chunks(job);
    }
    if (status == RangeStatus::no_memory && job.failure == RangeFailure::none)
        job.failure = RangeFailure::no_memory;
    job.success = status == RangeStatus::done && !cancel_requested(&job.cancel);
    job.seconds = clock_seconds() - started;
}
