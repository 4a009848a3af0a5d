// The crash capture on Windows, built as the trusted crash reporters build
// theirs: the unhandled-exception filter runs on the crashed thread, whose
// heap or stack may be broken, so it only copies the exception into memory
// reserved in advance, wakes the report thread made at installation (with
// a stack of its own, committed up front) and waits for it. That thread
// walks the crashed stack, names the modules, has the text report written,
// and only then writes the minidump (which may need the heap). Nothing on
// this path allocates or takes a lock the crashed thread may hold.
//
// The filter alone misses std::terminate (an uncaught C++ exception, a
// pure virtual call) and abort(), which this runtime ends without an
// unhandled exception: a terminate handler and a SIGABRT handler hand them
// to the same report thread with the context of the calling thread.
//
// A pure virtual call goes to the runtime's __cxa_pure_virtual, which ends
// in std::terminate. The tables of abstract classes refer to it only
// weakly, so a static link leaves it out and the call jumps to a stray
// address: the reference below keeps it in.
#include "platform/crash_capture.h"

#include <windows.h>
#include <cxxabi.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <exception>

#include "platform/fixed_text.h"
#include "platform/win32/stack_walk.h"

namespace {

constexpr SIZE_T REPORT_THREAD_STACK = 512 * 1024;
// Stack the system keeps for the filter after a stack overflow.
constexpr ULONG OVERFLOW_GUARANTEE = 64 * 1024;
// How long the crashed thread waits for the text report, and then for the
// minidump, which may wait for a heap the crash left locked.
constexpr DWORD REPORT_WAIT_MS = 60 * 1000;
constexpr DWORD DUMP_WAIT_MS = 60 * 1000;
// How long installation waits for the report thread to be running.
constexpr DWORD THREAD_START_WAIT_MS = 10 * 1000;

// The exceptions GCC's unwinder raises while it looks for a handler: they
// reach the filter when none is found and must continue, so that the C++
// runtime can call std::terminate.
constexpr DWORD GCC_THROW = 0x20474343, GCC_UNWIND = 0x21474343, GCC_FORCED = 0x22474343;
constexpr DWORD CPP_EXCEPTION = 0xE06D7363;  // what std::terminate is reported as
// abort() is reported as the signal, with the number the reports name it
// by on every system (SIGABRT is 22 in this runtime, 6 elsewhere).
constexpr DWORD ABORT_SIGNAL = 6;

// Set at installation: a strong reference, so the linker keeps the runtime's handler.
void (*volatile g_pure_virtual_handler)() = nullptr;

CrashReportRoutine g_routine = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_handling{false};  // only the first crash is reported
HANDLE g_wake = nullptr;              // the crashed thread has handed over its exception
HANDLE g_text_done = nullptr;         // the text report is written (or could not be)
HANDLE g_done = nullptr;              // the report thread has finished (stays set)
DWORD g_report_thread = 0;
char g_system[64] = {};

// What the crashed thread hands over, and what the report thread makes of it.
EXCEPTION_POINTERS* g_exception = nullptr;  // on the crashed thread's stack, valid while it waits
EXCEPTION_RECORD g_exception_record;
alignas(16) CONTEXT g_exception_context;
DWORD g_crashed_thread = 0;
StackBounds g_crashed_stack;
std::uint64_t g_addresses[CRASH_FRAMES_MAX];
CrashRecord g_record;
CrashReportFiles g_files;

void make_report() {
    g_record = CrashRecord{};
    g_record.kind = CrashKind::crash;
    crash_time_now(g_record.utc_seconds, g_record.utc_offset_minutes);
    g_record.code = g_exception_record.ExceptionCode;
    module_where(reinterpret_cast<std::uint64_t>(g_exception_record.ExceptionAddress), g_record.where,
                 sizeof g_record.where);
    const int count = walk_stack(g_exception_context, g_crashed_stack, g_addresses, CRASH_FRAMES_MAX);
    fill_frames(g_record, g_addresses, count);
    g_files = CrashReportFiles{};
    if (g_routine != nullptr) g_routine(g_record, g_files);
    SetEvent(g_text_done);
    // The dump comes after the text: it may need the heap, and the text is
    // what the user is shown.
    if (g_files.text_path[0] != '\0' && g_files.dump_name[0] != '\0')
        write_minidump(g_files.dump_name, g_crashed_thread, g_exception);
}

// A new thread is set up (its thread-local storage, the libraries'
// attach calls) with the heap, so the thread starts running now, not at
// the first crash, when the heap may be locked or broken.
DWORD WINAPI report_thread(LPVOID ready) {
    g_report_thread = GetCurrentThreadId();
    SetEvent(static_cast<HANDLE>(ready));
    for (;;) {
        if (WaitForSingleObject(g_wake, INFINITE) != WAIT_OBJECT_0) return 0;
        make_report();
        SetEvent(g_done);
    }
}

// On the crashed thread: copy, wake, wait. Only the first crash is
// reported. A second one on another thread waits for that report before it
// goes on (the system would otherwise end the process in the middle of
// it); a fault in the report thread, or a second one on the crashed thread
// (abort after std::terminate), goes straight on.
void hand_over(EXCEPTION_POINTERS* exception) {
    bool expected = false;
    if (!g_handling.compare_exchange_strong(expected, true)) {
        const DWORD self = GetCurrentThreadId();
        if (self != g_report_thread && self != g_crashed_thread)
            WaitForSingleObject(g_done, REPORT_WAIT_MS + DUMP_WAIT_MS);
        return;
    }
    g_exception = exception;
    g_exception_record = *exception->ExceptionRecord;
    g_exception_context = *exception->ContextRecord;
    g_crashed_thread = GetCurrentThreadId();
    g_crashed_stack = current_thread_stack();
    SetEvent(g_wake);
    if (WaitForSingleObject(g_text_done, REPORT_WAIT_MS) == WAIT_OBJECT_0)
        WaitForSingleObject(g_done, DUMP_WAIT_MS);
}

bool is_gcc_unwinder_exception(const EXCEPTION_RECORD& record) {
    const DWORD code = record.ExceptionCode;
    return (code == GCC_THROW || code == GCC_UNWIND || code == GCC_FORCED) &&
           (record.ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    if (is_gcc_unwinder_exception(*exception->ExceptionRecord)) return EXCEPTION_CONTINUE_EXECUTION;
    hand_over(exception);
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    // After a stack overflow the system's own handling of the crash has
    // too little stack left and can overflow again and hang: the process
    // ends here once its report is written.
    if (code == EXCEPTION_STACK_OVERFLOW) TerminateProcess(GetCurrentProcess(), code);
    if (g_previous_filter != nullptr) return g_previous_filter(exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

// A report for a crash that is no exception: the context of this thread.
void report_here(DWORD code) {
    CONTEXT context;
    RtlCaptureContext(&context);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip);
    EXCEPTION_POINTERS pointers{&record, &context};
    hand_over(&pointers);
}

[[noreturn]] void on_terminate() {
    report_here(CPP_EXCEPTION);
    abort();
}

void on_abort_signal(int) {
    report_here(ABORT_SIGNAL);
}

void read_system_text() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto get_version = ntdll != nullptr ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
                                                    GetProcAddress(ntdll, "RtlGetVersion")))
                                              : nullptr;
    FixedText t(g_system, sizeof g_system);
    t.append("Windows");
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (get_version == nullptr || get_version(&version) != 0) return;
    t.append(" ");
    t.append_decimal(version.dwMajorVersion);
    t.append(".");
    t.append_decimal(version.dwMinorVersion);
    t.append(" build ");
    t.append_decimal(version.dwBuildNumber);
}

}  // namespace

bool crash_capture_install(CrashReportRoutine routine) {
    if (g_installed.exchange(true)) return true;
    g_routine = routine;
    read_system_text();
    stack_walk_prepare();
    g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_text_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = g_wake != nullptr && g_text_done != nullptr && g_done != nullptr && ready != nullptr
                        ? CreateThread(nullptr, REPORT_THREAD_STACK, report_thread, ready, 0, nullptr)
                        : nullptr;
    const bool running =
        thread != nullptr && WaitForSingleObject(ready, THREAD_START_WAIT_MS) == WAIT_OBJECT_0;
    if (ready != nullptr) CloseHandle(ready);
    if (thread != nullptr) CloseHandle(thread);
    if (!running) {
        g_installed.store(false);
        return false;
    }
    ULONG guarantee = OVERFLOW_GUARANTEE;
    SetThreadStackGuarantee(&guarantee);
    g_previous_filter = SetUnhandledExceptionFilter(on_unhandled_exception);
    std::set_terminate(on_terminate);
    g_pure_virtual_handler = __cxxabiv1::__cxa_pure_virtual;
    signal(SIGABRT, on_abort_signal);
    // The report replaces the runtime's own "abnormal program termination" box.
    _set_error_mode(_OUT_TO_STDERR);
    return true;
}

bool crash_capture_installed() {
    return g_installed.load();
}

const char* crash_system_text() {
    return g_system;
}

// The offset is that of the local clock now (the system keeps it at hand,
// no time-zone lookup), rounded to whole minutes.
void crash_time_now(std::int64_t& utc_seconds, int& utc_offset_minutes) {
    FILETIME utc{}, local{};
    GetSystemTimeAsFileTime(&utc);
    FileTimeToLocalFileTime(&utc, &local);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                         t.dwLowDateTime);
    };
    constexpr std::int64_t TICKS_PER_SECOND = 10000000;
    constexpr std::int64_t UNIX_EPOCH_SECONDS = 11644473600;  // 1601-01-01 to 1970-01-01
    utc_seconds = ticks(utc) / TICKS_PER_SECOND - UNIX_EPOCH_SECONDS;
    const std::int64_t offset_seconds = (ticks(local) - ticks(utc)) / TICKS_PER_SECOND;
    utc_offset_minutes = static_cast<int>((offset_seconds + (offset_seconds >= 0 ? 30 : -30)) / 60);
}
