// Win32 threads and events behind the platform layer.
#include <windows.h>

#include "platform/platform.h"
#include "platform/thread_affinity.h"

namespace {

struct ThreadStart {
    ThreadRoutine routine;
    void* arg;
};

DWORD WINAPI thread_entry(LPVOID raw) {
    ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    start.routine(start.arg);
    return 0;
}

}  // namespace

bool thread_start(ThreadHandle& handle, ThreadRoutine routine, void* arg) {
    auto* start = new ThreadStart{routine, arg};
    HANDLE thread = CreateThread(nullptr, 0, thread_entry, start, 0, nullptr);
    if (thread == nullptr) {
        delete start;
        handle.impl = nullptr;
        return false;
    }
    handle.impl = thread;
    return true;
}

bool thread_join(ThreadHandle& handle, int timeout_ms) {
    if (handle.impl == nullptr) return true;
    DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    if (WaitForSingleObject(static_cast<HANDLE>(handle.impl), wait) != WAIT_OBJECT_0) return false;
    CloseHandle(static_cast<HANDLE>(handle.impl));
    handle.impl = nullptr;
    return true;
}

bool thread_running(const ThreadHandle& handle) {
    if (handle.impl == nullptr) return false;
    return WaitForSingleObject(static_cast<HANDLE>(handle.impl), 0) == WAIT_TIMEOUT;
}

std::uint64_t current_thread_id() {
    return GetCurrentThreadId();
}

bool bind_current_thread(std::uint16_t group, std::uint64_t mask) {
    GROUP_AFFINITY affinity{};
    affinity.Group = group;
    affinity.Mask = static_cast<KAFFINITY>(mask);
    return mask != 0 && SetThreadGroupAffinity(GetCurrentThread(), &affinity, nullptr) != 0;
}

void sleep_ms(int ms) {
    Sleep(static_cast<DWORD>(ms < 0 ? 0 : ms));
}

bool event_create(Event& event) {
    event.impl = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event.impl != nullptr;
}

void event_destroy(Event& event) {
    if (event.impl != nullptr) CloseHandle(static_cast<HANDLE>(event.impl));
    event.impl = nullptr;
}

void event_set(Event& event) {
    SetEvent(static_cast<HANDLE>(event.impl));
}

void event_reset(Event& event) {
    ResetEvent(static_cast<HANDLE>(event.impl));
}

bool event_wait(Event& event, int timeout_ms) {
    DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    return WaitForSingleObject(static_cast<HANDLE>(event.impl), wait) == WAIT_OBJECT_0;
}
