// The speed-test engine: one method run finds the first N primes with the
// worker pool. The number line is cut into blocks of 65,536 numbers and
// the blocks into batches; workers claim batches through an atomic counter
// and the counts are collected strictly in batch order, so the result does
// not depend on how the threads race. The batch that holds the N-th prime
// ends the run, and rescanning its one block gives the exact last prime.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "speedtest/known_answer.h"
#include "speedtest/scan_range.h"
#include "speedtest/speed_job.h"
#include "speedtest/worker_pool.h"

// What counts the primes of [lo, hi): scan_range, or a stand-in in tests.
using ScanRoutine = BlockTally (*)(u64 lo, u64 hi, u64 target, int method, ScanScratch* scratch);
// Called by a worker after a batch is counted and before it is marked done
// (tests inject delays here).
using BatchHook = void (*)(void* context, int batch);

// The graphics-card method's run, when a card is prepared. Returns 1 with
// the job's results filled, 0 on failure with the reason in job.gpu_error.
using GraphicsRun = int (*)(void* context, SpeedTestJob& job, int progress_base, int progress_span);

// The shared state of one method run, reset at its start.
struct EngineRun {
    std::atomic<std::int32_t> next_batch{0};
    std::atomic<std::int32_t> stop{0};
    u64* sums = nullptr;              // per block
    std::uint32_t* counts = nullptr;  // per block
    std::uint32_t* tested = nullptr;  // per block
    std::uint32_t* done = nullptr;    // per batch, written through atomic_ref
    std::int32_t method = 0;
    std::int32_t blocks_per_batch = 1;
    std::int32_t batch_count = 0;
    u64 target = 0;
    std::int32_t poll_ms = 0;
    std::atomic<std::int32_t> collecting{0};  // the collector's flag: cannot fail spuriously
    std::int32_t next_to_collect = 0;         // collector only
    std::atomic<u64> prefix_count{0};         // read by the run thread for progress
    u128 prefix_sum = 0;                      // collector only
    u64 prefix_tested = 0;                    // collector only
    std::atomic<std::int32_t> final_batch{-1};
    std::atomic<std::int32_t> exhausted{0};  // every batch collected short of N
    std::unique_ptr<std::uint32_t[]> arrays;
};

// One worker's scan and sieve space, kept between runs so that a batch takes
// no memory; the engine owns it rather than the thread (see ScanScratch).
struct WorkerScratch {
    ScanScratchPtr scan;
    std::unique_ptr<std::uint8_t[]> sieve;
    std::size_t sieve_bytes = 0;
};

struct SpeedEngine {
    SpeedEngine() = default;
    SpeedEngine(const SpeedEngine&) = delete;
    SpeedEngine& operator=(const SpeedEngine&) = delete;
    ~SpeedEngine();

    WorkerPool pool;
    Event progress;  // set when the run can end; the run thread waits on it
    bool progress_made = false;
    EngineRun run;
    std::unique_ptr<WorkerScratch[]> scratch;  // one per pool slot
    ScanScratchPtr end_scratch;                // the run thread's rescans at the end

    // Chosen before the first run: the pool's size (0: all logical
    // processors up to 256) and its core table (null: this machine's).
    int pool_size = 0;
    const CoreTable* cores = nullptr;
    BindRoutine bind = nullptr;
    void* bind_context = nullptr;
    // Stand-ins for tests.
    ScanRoutine scan = scan_range;
    BatchHook after_batch = nullptr;
    void* hook_context = nullptr;
    // The graphics-card method; null while no card is prepared.
    GraphicsRun graphics = nullptr;
    void* graphics_context = nullptr;
};

// Blocks per batch: 2^(block_bits - 16) when block_bits is set, else 16
// (sizes 2 and 3) or 4, halved until every active thread gets about 16
// batches. Batch count: past the block of p_N, with one spare batch.
int blocks_per_batch_for(int size, int active_threads, int block_bits);
int batch_count_for(int size, int blocks_per_batch);

// Runs method 0..7 for job.size on min(job.threads, pool size) threads and
// fills the method's results in the job. Progress (0..1000 as
// progress_base + share of progress_span) goes to the job's sink. Returns 1
// when the method ended with a result, passed or FAILED (a method that
// undercounts ends FAILED with what it found), 0 when it was stopped or
// could not run (no worker, no memory, the graphics card failed).
int run_method(SpeedEngine& engine, SpeedTestJob& job, int method, int progress_base, int progress_span);
