// What the platform gives the crash and hang reports: the record of one
// crash or hang (a fixed-size value, since the crash path has no heap), the
// capture that fills it (the exception filter and its report thread on
// Windows, the fatal-signal handler on POSIX), the hang watchdog of a
// window, and the few file calls the report writer makes without the heap.
// One implementation in platform/win32, one in platform/posix.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int CRASH_FRAMES_MAX = 32;
constexpr std::size_t CRASH_WHERE_MAX = 159;  // bytes of the exception address text
constexpr std::size_t CRASH_FRAME_MAX = 95;   // bytes of one frame's text
constexpr std::size_t CRASH_PATH_MAX = 520;   // bytes of a UTF-8 path on the crash path

enum class CrashKind : int { crash = 0, hang = 1 };

struct CrashRecord {
    CrashKind kind = CrashKind::crash;
    std::int64_t utc_seconds = 0;  // when it happened, seconds since 1970 UTC
    int utc_offset_minutes = 0;    // local time = UTC + this
    std::uint32_t code = 0;        // the exception code (Windows) or the signal number (POSIX)
    char where[CRASH_WHERE_MAX + 1] = {};
    int frame_count = 0;
    char frames[CRASH_FRAMES_MAX][CRASH_FRAME_MAX + 1] = {};
};

// The files of one report, named by the report writer.
struct CrashReportFiles {
    char text_path[CRASH_PATH_MAX] = {};  // the text report, written whole; empty when it was not
    char dump_name[64] = {};              // the minidump's name in the crash folder; empty for none
};

// The report writer, called with a filled record on the report thread (or
// in the signal handler, or on the watchdog thread for a hang). It may use
// no heap and no lock. The platform writes the minidump as files.dump_name
// afterwards where it has minidumps.
using CrashReportRoutine = void (*)(const CrashRecord& record, CrashReportFiles& files);

// Installs the capture once: from now on an unhandled fault, a fatal signal,
// std::terminate or abort is reported through routine (once per process)
// before the process ends. Everything the capture needs (its thread, stacks
// and buffers) is made here. False when it could not be installed.
bool crash_capture_install(CrashReportRoutine routine);
// Whether the capture is installed in this process.
bool crash_capture_installed();

// The system's name and version for reports ("Windows 10.0 build 19045",
// "Linux 6.1.0"), read once; "" when unknown.
const char* crash_system_text();

// The clock of a report: UTC seconds and the local offset, without the heap.
void crash_time_now(std::int64_t& utc_seconds, int& utc_offset_minutes);

// ---- Hang watchdog ------------------------------------------------------------
// Watches window (an HWND) from a thread of its own: when the window does
// not answer for HANG_SECONDS, one hang report of the window's thread goes
// through routine, and the watch re-arms once the window answers again.
// It ends by itself when the window is gone. False where there are no
// windows, or when the thread could not be started.
constexpr int HANG_SECONDS = 30;
bool hang_watch_start(void* window, CrashReportRoutine routine);
// Stops the watch and waits up to 3 seconds for its thread.
void hang_watch_stop();

// ---- Files on the crash path ------------------------------------------------------
// Names the folder the reports go to (UTF-8). Windows creates it now and
// keeps a handle to it, since making a file by its full path needs the
// heap there; elsewhere it is created with the first report. False when
// the path is too long or (on Windows) the folder cannot be opened, in
// which case reports still try the full path.
bool crash_folder_prepare(const char* folder);
const char* crash_folder_path();  // the prepared folder; "" before

// A new file in the prepared folder, which is created when missing. Names
// are plain ASCII file names; no call allocates.
enum class CrashFileResult { ok, exists, failed };
struct CrashFile {
    std::intptr_t os = -1;
};
CrashFileResult crash_file_create_new(const char* name, CrashFile& file);
bool crash_file_write(CrashFile file, const void* data, std::size_t bytes);
void crash_file_close(CrashFile& file);
