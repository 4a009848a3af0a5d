// The worker pool: threads that sleep on their own start event between
// method runs, so a run costs no thread creation; the placement follows
// the core table's rounds so that the first threads land on distinct cores.
#include "speedtest/worker_pool.h"

#include <algorithm>

#include "platform/thread_affinity.h"

namespace {

// The default BindRoutine when the settings give none; it ignores the context and the worker's
// index and only passes on the group and mask.
bool bind_here(void*, int, std::uint16_t group, std::uint64_t mask) {
    return bind_current_thread(group, mask);
}

void worker_main(void* arg) {
    WorkerSlot& slot = *static_cast<WorkerSlot*>(arg);
    WorkerPool& pool = *slot.pool;
    // Binding happens once, on the worker's own thread, before the first wait; the result
    // overwrites placement.bound, so afterwards the flag tells whether the thread really was
    // bound.
    if (slot.placement.bound)
        slot.placement.bound =
            pool.bind(pool.bind_context, slot.index, slot.placement.group, slot.placement.mask);
    for (;;) {
        event_wait(slot.start, -1);
        event_reset(slot.start);  // the pool signals again only after all-idle
        // Quit is checked after waking, so the start event set by pool_destroy ends the thread
        // without running the work once more.
        if (pool.quit.load() != 0) return;
        pool.work(pool.work_context, slot.index);
        // fetch_sub returns the count before the decrement, so 1 means this was the last started
        // worker and it alone sets all_idle.
        if (pool.active_count.fetch_sub(1) == 1) event_set(pool.all_idle);
    }
}

}  // namespace

// Workers take the placement entries in order; with size 10 and 6 entries placed, workers 6 to 9
// keep the default, unbound placement.
void worker_placements(const CoreTable& table, int size, WorkerPlacement* out) {
    int entries[PLACEMENT_MAX];
    const int placed = placement_list(table, entries, PLACEMENT_MAX);
    for (int i = 0; i < size; ++i) {
        out[i] = WorkerPlacement{};
        if (i >= placed) continue;
        const CoreEntry& core = table.core[entries[i]];
        out[i] = WorkerPlacement{true, core.group, core.mask};
    }
}

bool pool_create(WorkerPool& pool, const PoolSettings& settings) {
    // A second call changes nothing and repeats the first call's outcome.
    if (pool.created) return pool.size > 0;
    pool.created = true;
    pool.size = 0;
    pool.work = settings.work;
    pool.work_context = settings.work_context;
    pool.bind = settings.bind != nullptr ? settings.bind : bind_here;
    pool.bind_context = settings.bind_context;
    pool.quit.store(0);
    if (!event_create(pool.all_idle)) return false;
    const int wanted = std::clamp(settings.size, 1, THREADS_MAX);
    WorkerPlacement placements[THREADS_MAX];
    worker_placements(*settings.cores, wanted, placements);
    for (int i = 0; i < wanted; ++i) {
        WorkerSlot& slot = pool.slot[i];
        slot.pool = &pool;
        slot.index = i;
        slot.placement = placements[i];
        // A failure keeps the threads already started; pool.size counts only slots whose event and
        // thread were both made.
        if (!event_create(slot.start)) break;
        slot.event_made = true;
        if (!thread_start(slot.thread, worker_main, &slot)) {
            event_destroy(slot.start);
            slot.event_made = false;
            break;
        }
        pool.size = i + 1;
    }
    // all_idle is destroyed here only when no thread runs; pool_destroy destroys it only when size
    // is above 0, so it is never destroyed twice.
    if (pool.size == 0) event_destroy(pool.all_idle);
    return pool.size > 0;
}

void pool_start(WorkerPool& pool, int active) {
    active = std::clamp(active, 1, pool.size);
    // all_idle is reset before any worker is woken, so the last worker's set cannot be erased by
    // this reset.
    event_reset(pool.all_idle);
    pool.active_count.store(active);
    for (int i = 0; i < active; ++i) event_set(pool.slot[i].start);
}

void pool_wait_idle(WorkerPool& pool) {
    event_wait(pool.all_idle, -1);
}

void pool_destroy(WorkerPool& pool) {
    if (!pool.created) return;
    // Quit is stored before the start events are set, so every woken worker sees it and returns.
    pool.quit.store(1);
    for (int i = 0; i < pool.size; ++i) event_set(pool.slot[i].start);
    for (int i = 0; i < pool.size; ++i) {
        thread_join(pool.slot[i].thread);
        event_destroy(pool.slot[i].start);
        pool.slot[i].event_made = false;
    }
    if (pool.size > 0) event_destroy(pool.all_idle);
    pool.size = 0;
    pool.created = false;
}
