// parallel_run: index 0 runs on the caller, the others on new threads of the
// platform layer, all joined before returning.
#include "core/parallel_run.h"

#include "platform/platform.h"

namespace {

struct Slot {
    ParallelRoutine routine;
    void* job;
    int index;
    ThreadHandle handle;
    bool started;
};

void run_slot(void* arg) {
    auto* slot = static_cast<Slot*>(arg);
    slot->routine(slot->job, slot->index);
}

}  // namespace

int parallel_run(int count, ParallelRoutine routine, void* job) {
    if (count > PARALLEL_MAX_THREADS) count = PARALLEL_MAX_THREADS;
    if (count <= 0) return 0;
    Slot slots[PARALLEL_MAX_THREADS];
    int ran = 1;
    for (int i = 1; i < count; ++i) {
        slots[i] = Slot{routine, job, i, {}, false};
        slots[i].started = thread_start(slots[i].handle, run_slot, &slots[i]);
        if (slots[i].started) ++ran;
    }
    routine(job, 0);
    for (int i = 1; i < count; ++i)
        if (slots[i].started) thread_join(slots[i].handle);
    return ran;
}
