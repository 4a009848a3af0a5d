// The hang watchdog on Windows: a thread pings the window once a second
// (SendMessageTimeoutW with WM_NULL, 1 s at most) and keeps a hang tracker.
// When the window has not answered for 30 seconds its thread is suspended
// just long enough to take its context and walk its stack into memory
// reserved in advance (no heap, no log, nothing that could wait for the
// suspended thread), then resumed; the module names, the report and the
// minidump follow.
#include <windows.h>

#include <atomic>

#include "platform/crash_capture.h"
#include "platform/hang_tracker.h"
#include "platform/platform.h"
#include "platform/win32/stack_walk.h"

namespace {

constexpr UINT PING_TIMEOUT_MS = 1000;
constexpr DWORD POLL_MS = 1000;
constexpr DWORD STOP_WAIT_MS = 3000;

HWND g_window = nullptr;
HANDLE g_window_thread = nullptr;  // opened at start for suspending and reading it
DWORD g_window_thread_id = 0;
CrashReportRoutine g_routine = nullptr;
HANDLE g_stop = nullptr;
HANDLE g_thread = nullptr;

// The hang's own buffers: a crash while a hang report is written has its own.
alignas(16) CONTEXT g_context;
std::uint64_t g_addresses[CRASH_FRAMES_MAX];
CrashRecord g_record;
CrashReportFiles g_files;

// Only system calls between suspend and resume.
int capture_window_stack() {
    if (SuspendThread(g_window_thread) == static_cast<DWORD>(-1)) return 0;
    int count = 0;
    g_context.ContextFlags = CONTEXT_FULL;
    StackBounds bounds;
    if (GetThreadContext(g_window_thread, &g_context) && other_thread_stack(g_window_thread, bounds))
        count = walk_stack(g_context, bounds, g_addresses, CRASH_FRAMES_MAX);
    ResumeThread(g_window_thread);
    return count;
}

void write_hang_report() {
    const int count = capture_window_stack();
    g_record = CrashRecord{};
    g_record.kind = CrashKind::hang;
    crash_time_now(g_record.utc_seconds, g_record.utc_offset_minutes);
    if (count > 0) module_where(g_addresses[0], g_record.where, sizeof g_record.where);
    fill_frames(g_record, g_addresses, count);
    g_files = CrashReportFiles{};
    if (g_routine != nullptr) g_routine(g_record, g_files);
    if (g_files.text_path[0] != '\0' && g_files.dump_name[0] != '\0')
        write_minidump(g_files.dump_name, 0, nullptr);
}

DWORD WINAPI watch_thread(LPVOID) {
    HangTracker tracker = hang_tracker_start(clock_seconds(), HANG_SECONDS);
    for (;;) {
        if (!IsWindow(g_window)) break;
        const double sent = clock_seconds();
        DWORD_PTR answer = 0;
        const bool answered = SendMessageTimeoutW(g_window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                                                  PING_TIMEOUT_MS, &answer) != 0;
        const double now = clock_seconds();
        if (hang_tracker_step(tracker, now, answered)) write_hang_report();
        // A window that answered is pinged again a second later; one that
        // did not, a second after the ping was sent.
        DWORD wait = POLL_MS;
        if (!answered) {
            const double spent_ms = (clock_seconds() - sent) * 1000;
            wait = spent_ms >= POLL_MS ? 0 : static_cast<DWORD>(POLL_MS - spent_ms);
        }
        if (WaitForSingleObject(g_stop, wait) == WAIT_OBJECT_0) break;
    }
    return 0;
}

}  // namespace

bool hang_watch_start(void* window, CrashReportRoutine routine) {
    if (g_thread != nullptr) return true;
    g_window = static_cast<HWND>(window);
    g_routine = routine;
    stack_walk_prepare();
    g_window_thread_id = GetWindowThreadProcessId(g_window, nullptr);
    g_window_thread = g_window_thread_id != 0
                          ? OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION,
                                       FALSE, g_window_thread_id)
                          : nullptr;
    g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_window_thread == nullptr || g_stop == nullptr) {
        hang_watch_stop();
        return false;
    }
    g_thread = CreateThread(nullptr, 256 * 1024, watch_thread, nullptr, 0, nullptr);
    if (g_thread == nullptr) {
        hang_watch_stop();
        return false;
    }
    return true;
}

void hang_watch_stop() {
    if (g_stop != nullptr) SetEvent(g_stop);
    if (g_thread != nullptr) {
        // A thread still writing a report after 3 s keeps its handles and
        // ends with the process.
        const bool ended = WaitForSingleObject(g_thread, STOP_WAIT_MS) == WAIT_OBJECT_0;
        CloseHandle(g_thread);
        g_thread = nullptr;
        if (!ended) return;
    }
    if (g_stop != nullptr) CloseHandle(g_stop);
    g_stop = nullptr;
    if (g_window_thread != nullptr) CloseHandle(g_window_thread);
    g_window_thread = nullptr;
}
