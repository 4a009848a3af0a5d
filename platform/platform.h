// The thin layer over what the operating system gives the logic: threads,
// events, clocks, the cryptographic random source, processor count and the
// message sink through which workers report to the window (or to a callback
// natively). One implementation in platform/win32, one in platform/posix.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Threads ----------------------------------------------------------------
using ThreadRoutine = void (*)(void* arg);

struct ThreadHandle {
    void* impl = nullptr;  // owned; released by thread_join
};

// Starts routine(arg) on a new thread. Returns false when the thread could
// not be created (the caller must not wait for it then).
bool thread_start(ThreadHandle& handle, ThreadRoutine routine, void* arg);
// Waits for the thread and releases the handle. Returns false on timeout
// (timeout_ms < 0 waits forever); the handle stays valid then.
bool thread_join(ThreadHandle& handle, int timeout_ms = -1);
bool thread_running(const ThreadHandle& handle);
std::uint64_t current_thread_id();
void sleep_ms(int ms);

// ---- Events (manual-reset) ---------------------------------------------------
struct Event {
    void* impl = nullptr;
};
bool event_create(Event& event);
void event_destroy(Event& event);
void event_set(Event& event);
void event_reset(Event& event);
// Returns true when the event was set within timeout_ms (< 0: forever).
bool event_wait(Event& event, int timeout_ms);

// ---- Clocks -----------------------------------------------------------------
// Monotonic seconds since an arbitrary start, with sub-microsecond resolution.
double clock_seconds();
// Seconds since 1970-01-01 UTC.
std::int64_t wall_clock_utc();

// ---- Randomness ---------------------------------------------------------------
// Fills buf from the system's cryptographic random source; false on failure.
bool crypto_random(void* buf, std::size_t bytes);

// ---- Processor --------------------------------------------------------------
int logical_processor_count();

// ---- Message sink -------------------------------------------------------------
// Workers post (message, word, value) to the sink; on Windows it is a
// PostMessage to the main window, natively a callback. A sink with neither
// drops the message.
using MessageCallback = void (*)(void* context, unsigned message, std::uintptr_t word, std::intptr_t value);

struct MessageSink {
    void* window = nullptr;  // HWND on Windows
    MessageCallback callback = nullptr;
    void* context = nullptr;
};

// The private messages of the main window (WM_APP + k).
constexpr unsigned APP_MESSAGE_BASE = 0x8000;  // WM_APP
enum AppMessage : unsigned {
    MSG_SPEED_PROGRESS = APP_MESSAGE_BASE + 1,
    MSG_SPEED_DONE = APP_MESSAGE_BASE + 2,
    MSG_SPEED_METHOD = APP_MESSAGE_BASE + 3,
    MSG_SEARCH_PROGRESS = APP_MESSAGE_BASE + 4,
    MSG_SEARCH_DONE = APP_MESSAGE_BASE + 5,
    MSG_GENERATE_PROGRESS = APP_MESSAGE_BASE + 6,
    MSG_GENERATE_DONE = APP_MESSAGE_BASE + 7,
    MSG_PAIR_RESULT = APP_MESSAGE_BASE + 8,
    MSG_FACTOR_SNAPSHOT = APP_MESSAGE_BASE + 9,
    MSG_RANGE_PROGRESS = APP_MESSAGE_BASE + 10,
    MSG_RANGE_DONE = APP_MESSAGE_BASE + 11,
};

// Returns false when the message could not be delivered.
bool post_message(const MessageSink& sink, unsigned message, std::uintptr_t word, std::intptr_t value);
