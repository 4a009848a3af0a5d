// crash_probe: drives the crash and hang reports from outside for the
// tests under wine (not shipped).
//   crash_probe crash KIND DATA_FOLDER  installs the program's crash handler on
//                          DATA_FOLDER and fails in one of these ways:
//                          stack     a stack overflow
//                          heap      a fault inside the heap, with its heaps
//                                    locked and the blocks around it overwritten
//                          abort     abort()
//                          throw     an uncaught C++ exception (std::terminate)
//                          pure      a pure virtual call
//                          threads   two threads faulting at the same moment
//   crash_probe freeze SECONDS  suspends the thread of Quorvel's main window
//                          for SECONDS, as a window that stops responding
//   crash_probe offer-text  the report shown in the report offer (UTF-8)
//   crash_probe offer-close  closes the report offer as Esc would
// Exit codes: 0 done, 1 no such window, 2 usage; a crash ends as it ends.
#include <windows.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "app/logic/crash_reports.h"

namespace {

// These faults are the point of the program: the compiler's warnings about them are off here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

volatile int g_depth = 0;

__attribute__((noinline)) int overflow() {
    volatile char frame[4096];
    g_depth = g_depth + 1;
    frame[0] = static_cast<char>(g_depth);
    return overflow() + frame[0];
}

// The crash lands inside the allocator while it holds its locks, over
// overwritten block headers: a report written with the heap would wait for
// ever or fail.
void corrupt_heap() {
    HeapLock(GetProcessHeap());
    auto crt_heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    HeapLock(crt_heap);
    char* block = static_cast<char*>(std::malloc(64));
    std::memset(block - 64, 0xA5, 256);
    std::free(block);
    std::free(block + 32);
    volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
}

#pragma GCC diagnostic pop

// A pure virtual call: the base's constructor reaches do_work before the
// derived part exists, and the runtime ends the process through
// std::terminate. The object is hidden from the compiler, which would
// otherwise see its type and never make the call through the table.
struct Job;
__attribute__((noipa)) void start_job(Job* job);
struct Job {
    Job() { start_job(this); }
    virtual ~Job() = default;
    virtual void do_work() = 0;
};
struct CountingJob : Job {
    void do_work() override { std::printf("counting\n"); }
};
struct SortingJob : Job {
    void do_work() override { std::printf("sorting\n"); }
};

void start_job(Job* job) {
    job->do_work();
}

void call_pure_virtual(bool counting) {
    if (counting) {
        CountingJob job;
    } else {
        SortingJob job;
    }
}

// Two threads fault together: the second must not end the process while
// the first one's report is written.
HANDLE g_go = nullptr;

__attribute__((noinline)) void fault_at(std::uintptr_t at) {
    volatile std::uintptr_t address = at;
    *reinterpret_cast<volatile int*>(address) = 1;
}

DWORD WINAPI faulting_thread(LPVOID at) {
    WaitForSingleObject(g_go, INFINITE);
    fault_at(reinterpret_cast<std::uintptr_t>(at));
    return 0;
}

void crash_two_threads() {
    g_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, faulting_thread, reinterpret_cast<LPVOID>(0x20), 0, nullptr);
    CreateThread(nullptr, 0, faulting_thread, reinterpret_cast<LPVOID>(0x40), 0, nullptr);
    Sleep(200);
    SetEvent(g_go);
    Sleep(INFINITE);
}

int crash(const wchar_t* kind, const wchar_t* data_folder) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, data_folder, -1, nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, data_folder, -1, folder.data(), length, nullptr, nullptr);
    if (!start_crash_reports(folder)) return 3;
    if (std::wcscmp(kind, L"stack") == 0) return overflow();
    if (std::wcscmp(kind, L"heap") == 0) corrupt_heap();
    if (std::wcscmp(kind, L"abort") == 0) std::abort();
    if (std::wcscmp(kind, L"throw") == 0) throw std::runtime_error("not caught");
    if (std::wcscmp(kind, L"pure") == 0) call_pure_virtual(GetTickCount() != 0);
    if (std::wcscmp(kind, L"threads") == 0) crash_two_threads();
    return 2;
}

int freeze(int seconds) {
    HWND window = FindWindowW(L"QuorvelWnd", nullptr);
    if (window == nullptr) return 1;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(window, nullptr));
    if (thread == nullptr || SuspendThread(thread) == static_cast<DWORD>(-1)) return 1;
    std::printf("frozen\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    ResumeThread(thread);
    CloseHandle(thread);
    std::printf("resumed\n");
    return 0;
}

struct OwnedDialog {
    HWND owner;
    HWND found;
};

BOOL CALLBACK find_owned_dialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OwnedDialog*>(param);
    wchar_t class_name[16] = {};
    GetClassNameW(window, class_name, 16);
    if (std::wcscmp(class_name, L"#32770") != 0 || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) != search->owner)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND offer_dialog() {
    OwnedDialog search = {FindWindowW(L"QuorvelWnd", nullptr), nullptr};
    if (search.owner == nullptr) return nullptr;
    EnumWindows(find_owned_dialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK find_edit(HWND control, LPARAM param) {
    wchar_t class_name[16] = {};
    GetClassNameW(control, class_name, 16);
    if (_wcsicmp(class_name, L"Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = control;
    return FALSE;
}

int print_offer_text() {
    HWND dialog = offer_dialog();
    HWND box = nullptr;
    if (dialog != nullptr) EnumChildWindows(dialog, find_edit, reinterpret_cast<LPARAM>(&box));
    // A control of another process gives its text only to WM_GETTEXT.
    DWORD_PTR length = 0, got = 0;
    if (box == nullptr || !SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return 1;
    std::wstring text(length + 1, L'\0');
    if (!SendMessageTimeoutW(box, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &got))
        return 1;
    text.resize(got);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                            nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wcscmp(argv[1], L"crash") == 0) return crash(argv[2], argv[3]);
    if (argc == 3 && std::wcscmp(argv[1], L"freeze") == 0) return freeze(_wtoi(argv[2]));
    if (argc == 2 && std::wcscmp(argv[1], L"offer-text") == 0) return print_offer_text();
    if (argc == 2 && std::wcscmp(argv[1], L"offer-close") == 0) {
        HWND dialog = offer_dialog();
        return dialog != nullptr && PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0) ? 0 : 1;
    }
    std::fprintf(
        stderr,
        "usage: crash_probe crash stack|heap|abort|throw|pure|threads DATA_FOLDER | freeze SECONDS | "
        "offer-text | offer-close\n");
    return 2;
}
