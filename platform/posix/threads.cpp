// POSIX threads and events behind the platform layer.
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/thread_affinity.h"

namespace {

struct ThreadState {
    ThreadRoutine routine;
    void* arg;
    pthread_t thread;
    std::mutex mutex;
    std::condition_variable done_changed;
    // Only thread_entry writes this, under the mutex. thread_join and thread_running read it under
    // the same mutex.
    bool done = false;
};

// The flag is set only after the routine returns. A routine that never returns keeps
// thread_running true and makes every timed join report false.
void* thread_entry(void* raw) {
    auto* state = static_cast<ThreadState*>(raw);
    state->routine(state->arg);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->done = true;
    state->done_changed.notify_all();
    return nullptr;
}

struct EventState {
    std::mutex mutex;
    std::condition_variable changed;
    bool set = false;
};

}  // namespace

// The state is shared by the starting thread and the new one. It is created here and freed only by
// thread_join after pthread_join returns, so thread_entry is finished with it before the delete.
bool thread_start(ThreadHandle& handle, ThreadRoutine routine, void* arg) {
    auto* state = new ThreadState{routine, arg, {}, {}, {}, false};
    // When pthread_create fails no thread exists, so the state can be freed at once and the handle
    // cleared.
    if (pthread_create(&state->thread, nullptr, thread_entry, state) != 0) {
        delete state;
        handle.impl = nullptr;
        return false;
    }
    handle.impl = state;
    return true;
}

bool thread_join(ThreadHandle& handle, int timeout_ms) {
    auto* state = static_cast<ThreadState*>(handle.impl);
    if (state == nullptr) return true;
    // A negative timeout skips the wait and goes straight to pthread_join, which blocks until the
    // thread ends. A timeout of 0 checks the flag once.
    if (timeout_ms >= 0) {
        std::unique_lock<std::mutex> lock(state->mutex);
        // The predicate makes early or spurious wakeups keep waiting. False means the time ran
        // out: the state stays owned by the handle, so the join can be tried again later.
        if (!state->done_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                          [&] { return state->done; }))
            return false;
    }
    // Seeing done is not enough to free the state, because thread_entry still holds the lock as it
    // returns. The join waits for the thread itself to end.
    pthread_join(state->thread, nullptr);
    delete state;
    handle.impl = nullptr;
    return true;
}

bool thread_running(const ThreadHandle& handle) {
    auto* state = static_cast<ThreadState*>(handle.impl);
    // A handle that was never started, failed to start or was already joined reports not running.
    if (state == nullptr) return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    return !state->done;
}

std::uint64_t current_thread_id() {
    return static_cast<std::uint64_t>(gettid());
}

bool bind_current_thread(std::uint16_t group, std::uint64_t mask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Bit b of the mask selects processor 64 * group + b. For example, group 1 with mask 0b101
    // selects processors 64 and 66. Processors at or beyond CPU_SETSIZE are dropped.
    for (int bit = 0; bit < 64; ++bit) {
        const int cpu = 64 * group + bit;
        if (((mask >> bit) & 1) != 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
    }
    // A mask of 0, or one whose bits all lie beyond CPU_SETSIZE, is refused without asking the
    // system.
    if (CPU_COUNT(&set) == 0) return false;
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool event_create(Event& event) {
    event.impl = new EventState;
    return true;
}

void event_destroy(Event& event) {
    delete static_cast<EventState*>(event.impl);
    event.impl = nullptr;
}

void event_set(Event& event) {
    auto* state = static_cast<EventState*>(event.impl);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->set = true;
    // The event stays set until event_reset, so this releases every current waiter and makes later
    // waits return at once.
    state->changed.notify_all();
}

void event_reset(Event& event) {
    auto* state = static_cast<EventState*>(event.impl);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->set = false;
}

bool event_wait(Event& event, int timeout_ms) {
    auto* state = static_cast<EventState*>(event.impl);
    std::unique_lock<std::mutex> lock(state->mutex);
    if (timeout_ms < 0) {
        state->changed.wait(lock, [&] { return state->set; });
        return true;
    }
    // Returns false only when the time runs out with the event still unset. A timeout of 0 just
    // reads the flag.
    return state->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return state->set; });
}
