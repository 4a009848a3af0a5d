// One method run of the speed test. Workers claim batches with an atomic
// fetch-and-add, count each block of the batch, store the block results and
// only then mark the batch done; whichever thread finishes a batch runs the
// collector, which adds the done batches strictly in order under a flag
// taken with an atomic exchange (a failed take means another thread is
// collecting, and that thread looks again after it lets go, so a batch can
// never be left uncollected). The batch that reaches N ends the run; the
// one block that holds the N-th prime is rescanned with the remaining target.
#include "speedtest/speed_engine.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "speedtest/presieve.h"
#include "speedtest/small_prime_tables.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr int WAIT_SLICE_MS = 30;
constexpr int PROGRESS_MAX = 1000;

std::atomic_ref<std::uint32_t> done_flag(EngineRun& r, int batch) {
    return std::atomic_ref<std::uint32_t>(r.done[batch]);
}

// The worker's sieve buffer, grown when a batch needs more; null when it
// cannot be had.
std::uint8_t* sieve_buffer(WorkerScratch& w, std::size_t bytes) {
    if (w.sieve_bytes < bytes) {
        w.sieve.reset(new (std::nothrow) std::uint8_t[bytes]);
        w.sieve_bytes = w.sieve ? bytes : 0;
    }
    return w.sieve.get();
}

// The sieve method: one exact sieve over the whole batch, then each block's
// flags counted and summed (flag i of block j stands for 65,536 j + 2i + 1).
bool sieve_batch(EngineRun& r, WorkerScratch& w, int batch) {
    const std::size_t flags_per_block = SPEED_BLOCK / 2;
    std::uint8_t* flags = sieve_buffer(w, flags_per_block * static_cast<std::size_t>(r.blocks_per_batch));
    if (flags == nullptr) return false;
    const u64 first = static_cast<u64>(batch) * static_cast<u64>(r.blocks_per_batch);
    sieve_range(flags, first * SPEED_BLOCK, SPEED_BLOCK * static_cast<u64>(r.blocks_per_batch));
    for (int k = 0; k < r.blocks_per_batch; ++k) {
        const std::uint8_t* f = flags + flags_per_block * static_cast<std::size_t>(k);
        u64 count = 0, odd_sum = 0;
        for (std::size_t i = 0; i < flags_per_block; ++i) {
            count += f[i];
            odd_sum += static_cast<u64>(f[i]) * (2 * i + 1);
        }
        const u64 block = first + static_cast<u64>(k);
        u64 sum = odd_sum + count * (block * SPEED_BLOCK);
        if (block == 0) {
            count += 1;  // the prime 2
            sum += 2;
        }
        r.counts[block] = static_cast<std::uint32_t>(count);
        r.sums[block] = sum;
        r.tested[block] = 0;
    }
    return true;
}

void scan_batch(const SpeedEngine& e, EngineRun& r, WorkerScratch& w, int batch) {
    if (!w.scan) w.scan = make_scan_scratch();  // without it the exact test counts
    const u64 first = static_cast<u64>(batch) * static_cast<u64>(r.blocks_per_batch);
    for (u64 block = first; block < first + static_cast<u64>(r.blocks_per_batch); ++block) {
        const BlockTally t =
            e.scan(block * SPEED_BLOCK, (block + 1) * SPEED_BLOCK, 0, r.method, w.scan.get());
        r.counts[block] = static_cast<std::uint32_t>(t.count);
        r.sums[block] = t.sum;
        r.tested[block] = static_cast<std::uint32_t>(t.tested);
    }
}

bool collectable(EngineRun& r) {
    return r.final_batch.load() < 0 && r.exhausted.load() == 0 && r.next_to_collect < r.batch_count &&
           done_flag(r, r.next_to_collect).load() != 0;
}

// Adds the done batches in order; the caller holds the collecting flag.
void drain(SpeedEngine& e) {
    EngineRun& r = e.run;
    while (collectable(r)) {
        const int b = r.next_to_collect;
        u64 count = 0, tested = 0;
        u128 sum = 0;
        for (int k = 0; k < r.blocks_per_batch; ++k) {
            const std::size_t block = static_cast<std::size_t>(b) * r.blocks_per_batch + k;
            count += r.counts[block];
            sum += r.sums[block];
            tested += r.tested[block];
        }
        const u64 before = r.prefix_count.load();
        if (before + count >= r.target) {
            r.final_batch.store(b);
            r.stop.store(1);
            event_set(e.progress);
            return;
        }
        r.prefix_sum += sum;
        r.prefix_tested += tested;
        r.prefix_count.store(before + count);
        r.next_to_collect = b + 1;
        if (r.next_to_collect == r.batch_count) {
            // Every batch is in and N was not reached: the method undercounts.
            r.exhausted.store(1);
            r.stop.store(1);
            event_set(e.progress);
        }
    }
}

// The flag is taken and released with sequentially consistent operations,
// as the done flags are set: a worker that finds the flag taken has set its
// done flag before the holder lets go, so the holder's look afterwards sees it.
void collect(SpeedEngine& e) {
    EngineRun& r = e.run;
    for (;;) {
        if (r.collecting.exchange(1) != 0) return;
        drain(e);
        r.collecting.store(0);
        if (!collectable(r)) return;
    }
}

void engine_work(void* context, int slot) {
    SpeedEngine& e = *static_cast<SpeedEngine*>(context);
    EngineRun& r = e.run;
    WorkerScratch& w = e.scratch[slot];
    while (r.stop.load(std::memory_order_relaxed) == 0) {
        const int b = r.next_batch.fetch_add(1);
        if (b >= r.batch_count) break;
        if (r.method == METHOD_SIEVE) {
            if (!sieve_batch(r, w, b)) {
                r.stop.store(1);  // no buffer: the run ends as stopped
                event_set(e.progress);
                break;
            }
        } else {
            scan_batch(e, r, w, b);
        }
        if (e.after_batch != nullptr) e.after_batch(e.hook_context, b);
        done_flag(r, b).store(1);
        if (r.poll_ms == 0) collect(e);
    }
}

bool prepare_pool(SpeedEngine& e) {
    if (!e.scratch) {
        e.scratch.reset(new (std::nothrow) WorkerScratch[THREADS_MAX]);
        if (!e.scratch) return false;
    }
    if (!e.progress_made) {
        if (!event_create(e.progress)) return false;
        e.progress_made = true;
    }
    PoolSettings settings;
    settings.size = e.pool_size > 0 ? e.pool_size : logical_thread_count();
    settings.cores = e.cores != nullptr ? e.cores : &core_table();
    settings.work = engine_work;
    settings.work_context = &e;
    settings.bind = e.bind;
    settings.bind_context = e.bind_context;
    return pool_create(e.pool, settings);
}

// Releases the previous run's arrays and sizes this run's; false without memory.
bool reset_run(EngineRun& r, const SpeedTestJob& job, int method, int active) {
    r.arrays.reset();
    r.next_batch.store(0);
    r.stop.store(0);
    r.method = method;
    r.target = known_answer(job.size).target;
    r.poll_ms = std::max(job.poll_ms, 0);
    r.blocks_per_batch = blocks_per_batch_for(job.size, active, job.block_bits);
    r.batch_count = batch_count_for(job.size, r.blocks_per_batch);
    r.collecting.store(0);
    r.next_to_collect = 0;
    r.prefix_count.store(0);
    r.prefix_sum = 0;
    r.prefix_tested = 0;
    r.final_batch.store(-1);
    r.exhausted.store(0);
    const std::size_t blocks = static_cast<std::size_t>(r.batch_count) * r.blocks_per_batch;
    // sums (two words a block), counts, tested, done flags, and spare words for alignment.
    const std::size_t words = 4 * blocks + static_cast<std::size_t>(r.batch_count) + 16;
    r.arrays.reset(new (std::nothrow) std::uint32_t[words]());
    if (!r.arrays) return false;
    std::uint32_t* base = r.arrays.get();
    if (reinterpret_cast<std::uintptr_t>(base) % alignof(u64) != 0) ++base;
    r.sums = reinterpret_cast<u64*>(base);
    r.counts = base + 2 * blocks;
    r.tested = r.counts + blocks;
    r.done = r.tested + blocks;
    return true;
}

void post_progress(const SpeedTestJob& job, int position, int& last_posted) {
    if (position == last_posted) return;
    last_posted = position;
    if (job.sink.window != nullptr || job.sink.callback != nullptr)
        post_message(job.sink, MSG_SPEED_PROGRESS, static_cast<std::uintptr_t>(position), 0);
}

// Waits until the run can end: the final batch is known, every batch is
// in, a worker stopped it, or the job was asked to stop.
void wait_for_end(SpeedEngine& e, SpeedTestJob& job, int progress_base, int progress_span) {
    EngineRun& r = e.run;
    int last_posted = -1;
    while (r.final_batch.load() < 0 && r.exhausted.load() == 0 && r.stop.load() == 0 &&
           job.stop_request.load() == 0) {
        if (r.poll_ms == 0) {
            event_wait(e.progress, WAIT_SLICE_MS);
        } else {
            sleep_ms(r.poll_ms);
            collect(e);
        }
        const u64 share = static_cast<u64>(static_cast<u128>(r.prefix_count.load()) *
                                           static_cast<u64>(progress_span) / r.target);
        post_progress(job, std::min(progress_base + static_cast<int>(share), PROGRESS_MAX), last_posted);
    }
}

// The final batch holds the N-th prime: the prefix plus its whole blocks
// before the block of p_N, then that block rescanned up to the remaining count.
void exact_end(SpeedEngine& e, SpeedTestJob& job, double started) {
    const EngineRun& r = e.run;
    std::size_t f = static_cast<std::size_t>(r.final_batch.load()) * r.blocks_per_batch;
    const std::size_t end = f + static_cast<std::size_t>(r.blocks_per_batch) - 1;
    u64 c = r.prefix_count.load(), t = r.prefix_tested;
    u128 s = r.prefix_sum;
    while (f < end && c + r.counts[f] < r.target) {
        c += r.counts[f];
        s += r.sums[f];
        t += r.tested[f];
        ++f;
    }
    if (!e.end_scratch) e.end_scratch = make_scan_scratch();
    const BlockTally tally =
        e.scan(f * SPEED_BLOCK, (f + 1) * SPEED_BLOCK, r.target - c, r.method, e.end_scratch.get());
    const double finished = clock_seconds();
    const int m = r.method;
    job.seconds[m] = finished - started;
    job.last[m] = tally.last;
    job.count[m] = c + tally.count;
    job.sum[m] = s + tally.sum;
    job.tested[m] = t + tally.tested;
}

// Every batch was collected short of N: the method ends with what it found,
// its last prime read from the last block that has one.
void short_end(SpeedEngine& e, SpeedTestJob& job, double started) {
    const EngineRun& r = e.run;
    const double finished = clock_seconds();
    const int m = r.method;
    job.seconds[m] = finished - started;
    job.count[m] = r.prefix_count.load();
    job.sum[m] = r.prefix_sum;
    job.tested[m] = r.prefix_tested;
    job.last[m] = 0;
    for (std::size_t b = static_cast<std::size_t>(r.batch_count) * r.blocks_per_batch; b-- > 0;) {
        if (r.counts[b] == 0) continue;
        if (!e.end_scratch) e.end_scratch = make_scan_scratch();
        job.last[m] =
            e.scan(b * SPEED_BLOCK, (b + 1) * SPEED_BLOCK, r.counts[b], m, e.end_scratch.get()).last;
        break;
    }
}

int run_graphics(SpeedEngine& e, SpeedTestJob& job, int progress_base, int progress_span) {
    if (e.graphics == nullptr) {
        std::snprintf(job.gpu_error, sizeof job.gpu_error, "%s", "No graphics card is prepared.");
        return 0;
    }
    return e.graphics(e.graphics_context, job, progress_base, progress_span);
}

}  // namespace

SpeedEngine::~SpeedEngine() {
    pool_destroy(pool);
    if (progress_made) event_destroy(progress);
}

int blocks_per_batch_for(int size, int active_threads, int block_bits) {
    if (block_bits != 0) return 1 << (std::clamp(block_bits, 16, 22) - 16);
    const u64 blocks = (known_answer(size).last >> 16) + 1;
    const u64 wanted = 16 * static_cast<u64>(std::max(active_threads, 1));
    int per_batch = size >= 2 ? 16 : 4;
    while (per_batch > 1 && blocks / static_cast<u64>(per_batch) < wanted) per_batch /= 2;
    return per_batch;
}

int batch_count_for(int size, int blocks_per_batch) {
    const u64 per = static_cast<u64>(blocks_per_batch);
    return static_cast<int>(((known_answer(size).last >> 16) + per) / per + 1);
}

int run_method(SpeedEngine& e, SpeedTestJob& job, int method, int progress_base, int progress_span) {
    if (method < 0 || method >= SPEED_METHOD_COUNT) return 0;
    job.ran[method] = job.passed[method] = 0;
    if (method == METHOD_GRAPHICS) return run_graphics(e, job, progress_base, progress_span);
    small_prime_tables();
    if (!prepare_pool(e)) return 0;
    const int active = std::clamp(static_cast<int>(job.threads), 1, e.pool.size);
    EngineRun& r = e.run;
    if (!reset_run(r, job, method, active)) return 0;
    event_reset(e.progress);
    const double started = clock_seconds();
    pool_start(e.pool, active);
    wait_for_end(e, job, progress_base, progress_span);
    r.stop.store(1);
    pool_wait_idle(e.pool);  // no worker touches the arrays after this
    if (r.final_batch.load() >= 0) {
        exact_end(e, job, started);
    } else if (r.exhausted.load() != 0) {
        short_end(e, job, started);
    } else {
        return 0;
    }
    const KnownAnswer& known = known_answer(job.size);
    job.ran[method] = 1;
    job.passed[method] =
        job.last[method] == known.last && job.sum[method] == known.sum && job.count[method] == known.target
            ? 1
            : 0;
    return 1;
}
