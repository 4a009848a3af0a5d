// The speed test's persistent worker threads: created once, placed one per
// physical core first (then a second per core), each woken by its own start
// event for every method run, and reporting back through one all-idle event
// when the last of the started workers has finished.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/platform.h"
#include "speedtest/core_table.h"

// Where worker i runs: the whole mask of one core, or anywhere (unbound).
struct WorkerPlacement {
    bool bound = false;
    std::uint16_t group = 0;
    std::uint64_t mask = 0;
};

// The placement of `size` workers over the table's placement rounds
// (core_table.h); the workers past the last entry stay unbound.
void worker_placements(const CoreTable& table, int size, WorkerPlacement* out);

// Called on worker `index` as it starts; bind_current_thread of the
// platform by default. Returns whether the thread was bound.
using BindRoutine = bool (*)(void* context, int index, std::uint16_t group, std::uint64_t mask);
// What a started worker does before it goes idle again.
using WorkRoutine = void (*)(void* context, int index);

struct WorkerPool;

struct WorkerSlot {
    WorkerPool* pool = nullptr;
    int index = 0;
    Event start;  // set by pool_start, reset by the worker as it wakes
    ThreadHandle thread;
    WorkerPlacement placement;
    bool event_made = false;
};

struct WorkerPool {
    int size = 0;  // threads running; never changes after creation
    bool created = false;
    Event all_idle;
    std::atomic<int> active_count{0};
    std::atomic<int> quit{0};
    WorkRoutine work = nullptr;
    void* work_context = nullptr;
    BindRoutine bind = nullptr;
    void* bind_context = nullptr;
    WorkerSlot slot[THREADS_MAX];
};

struct PoolSettings {
    int size = 0;  // wanted threads, 1..256
    const CoreTable* cores = nullptr;
    WorkRoutine work = nullptr;
    void* work_context = nullptr;
    BindRoutine bind = nullptr;  // null: the platform's
    void* bind_context = nullptr;
};

// Starts the threads; stops at the first event or thread that cannot be
// made and succeeds when at least one thread runs.
bool pool_create(WorkerPool& pool, const PoolSettings& settings);
// Wakes workers 0..active-1 (active <= size) for one run.
void pool_start(WorkerPool& pool, int active);
// Waits (no time-out) until every started worker has returned from its work.
void pool_wait_idle(WorkerPool& pool);
// Ends and joins the threads (the pool must be idle).
void pool_destroy(WorkerPool& pool);
