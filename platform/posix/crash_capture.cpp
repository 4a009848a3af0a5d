// Fatal signals on POSIX: SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT are
// reported once, from the signal handler, on an alternate stack made at
// installation (so a stack overflow of the installing thread is reported
// too). The handler only makes async-signal-safe calls: the clock, the
// mapping list read with open/read for the module names, backtrace (whose
// first call, which loads the unwinder, is made at installation) and the
// report writer, which uses no heap and no lock. Afterwards the handler
// that was there before gets the signal, so the process ends as it would
// have. There are no minidumps and no windows to watch here.
#include "platform/crash_capture.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/fixed_text.h"
#include "platform/module_where.h"

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int SIGNAL_COUNT = sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0];
constexpr std::size_t ALTERNATE_STACK_BYTES = 128 * 1024;
constexpr std::size_t MAPS_BYTES = 256 * 1024;
constexpr int BACKTRACE_MAX = 64;

CrashReportRoutine g_routine = nullptr;
std::atomic<bool> g_installed{false};
std::atomic<long> g_reporting_thread{0};  // the thread writing the report, 0 before any
struct sigaction g_previous[SIGNAL_COUNT];
int g_utc_offset_minutes = 0;  // read at installation: localtime is not safe in a handler
char g_system[128] = {};

// Everything the handler uses, reserved in advance.
alignas(16) char g_alternate_stack[ALTERNATE_STACK_BYTES];
char g_maps[MAPS_BYTES];
void* g_backtrace[BACKTRACE_MAX];
CrashRecord g_record;
CrashReportFiles g_files;

long thread_id() {
    return static_cast<long>(syscall(SYS_gettid));
}

int signal_index(int signal_number) {
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        if (FATAL_SIGNALS[i] == signal_number) return i;
    return -1;
}

std::uint64_t fault_address(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uint64_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

std::size_t read_maps() {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t length = 0;
    while (length < MAPS_BYTES) {
        const ssize_t got = read(fd, g_maps + length, MAPS_BYTES - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    close(fd);
    return length;
}

// The frames from the faulting instruction outwards: backtrace starts in
// this handler, so the frames up to the one at the fault are left out
// (all of them are kept when the fault's frame is not found).
void fill_frames(std::uint64_t pc, const char* maps, std::size_t maps_length) {
    const int count = backtrace(g_backtrace, BACKTRACE_MAX);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<std::uint64_t>(g_backtrace[i]) == pc) {
            first = i;
            break;
        }
    }
    g_record.frame_count = 0;
    for (int i = first; i < count && g_record.frame_count < CRASH_FRAMES_MAX; ++i)
        format_where_from_maps(g_record.frames[g_record.frame_count++], CRASH_FRAME_MAX + 1, maps,
                               maps_length, reinterpret_cast<std::uint64_t>(g_backtrace[i]));
}

void say_where_the_report_is() {
    char line[CRASH_PATH_MAX + 96];
    FixedText t(line, sizeof line);
    t.append("quorvel: closed unexpectedly (signal ");
    t.append_decimal(g_record.code);
    if (g_files.text_path[0] != '\0') {
        t.append("); the report is in ");
        t.append(g_files.text_path);
    } else {
        t.append("); the report could not be written");
    }
    t.append("\n");
    ssize_t ignored = write(STDERR_FILENO, line, t.length);
    (void)ignored;
}

// The previous handler (or the default action) takes the signal from here.
void pass_on(int signal_number, siginfo_t* info) {
    const int index = signal_index(signal_number);
    if (index >= 0) sigaction(signal_number, &g_previous[index], nullptr);
    // A fault of an instruction happens again on return; a signal that was
    // sent (abort, kill) is sent again.
    if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

void on_fatal_signal(int signal_number, siginfo_t* info, void* context) {
    const long self = thread_id();
    long expected = 0;
    if (!g_reporting_thread.compare_exchange_strong(expected, self)) {
        if (expected == self) {  // a fault inside the report itself: give up on it
            pass_on(signal_number, info);
            return;
        }
        // Another thread is writing the report and will end the process.
        for (;;) pause();
    }
    const int saved_errno = errno;
    g_record = CrashRecord{};
    g_record.kind = CrashKind::crash;
    crash_time_now(g_record.utc_seconds, g_record.utc_offset_minutes);
    g_record.code = static_cast<std::uint32_t>(signal_number);
    const std::uint64_t pc = fault_address(context);
    const std::size_t maps_length = read_maps();
    format_where_from_maps(g_record.where, sizeof g_record.where, g_maps, maps_length, pc);
    fill_frames(pc, g_maps, maps_length);
    g_files = CrashReportFiles{};
    if (g_routine != nullptr) g_routine(g_record, g_files);
    say_where_the_report_is();
    errno = saved_errno;
    pass_on(signal_number, info);
}

void read_system_text() {
    struct utsname name {};
    if (uname(&name) != 0) return;
    FixedText t(g_system, sizeof g_system);
    t.append(name.sysname);
    t.append(" ");
    t.append(name.release);
}

}  // namespace

bool crash_capture_install(CrashReportRoutine routine) {
    if (g_installed.exchange(true)) return true;
    g_routine = routine;
    read_system_text();
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) != nullptr) g_utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
    // The unwinder is loaded on the first call; make it here, not in the handler.
    backtrace(g_backtrace, 1);

    stack_t alternate{};
    alternate.ss_sp = g_alternate_stack;
    alternate.ss_size = sizeof g_alternate_stack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &action, &g_previous[i]);
    return true;
}

bool crash_capture_installed() {
    return g_installed.load();
}

const char* crash_system_text() {
    return g_system;
}

void crash_time_now(std::int64_t& utc_seconds, int& utc_offset_minutes) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    utc_seconds = static_cast<std::int64_t>(now.tv_sec);
    utc_offset_minutes = g_utc_offset_minutes;
}

bool hang_watch_start(void*, CrashReportRoutine) {
    return false;
}

void hang_watch_stop() {}

// ---- Files on the crash path ------------------------------------------------------

namespace {

char g_folder[CRASH_PATH_MAX] = {};

// Each missing folder of the path in turn; existing ones are fine.
bool make_folders(const char* path) {
    char partial[CRASH_PATH_MAX];
    const std::size_t length = fixed_text_length(path);
    if (length == 0 || length >= sizeof partial) return false;
    for (std::size_t i = 0; i <= length; ++i) {
        partial[i] = path[i];
        if ((path[i] == '/' || path[i] == '\0') && i > 0) {
            partial[i] = '\0';
            mkdir(partial, 0755);
            partial[i] = path[i];
        }
    }
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool crash_folder_prepare(const char* folder) {
    FixedText t(g_folder, sizeof g_folder);
    t.append(folder);
    if (t.cut) g_folder[0] = '\0';
    return !t.cut;
}

const char* crash_folder_path() {
    return g_folder;
}

// The folder is made only now, so that a run without a crash leaves nothing.
CrashFileResult crash_file_create_new(const char* name, CrashFile& file) {
    if (g_folder[0] == '\0' || !make_folders(g_folder)) return CrashFileResult::failed;
    char path[CRASH_PATH_MAX];
    FixedText p(path, sizeof path);
    p.append(g_folder);
    p.append("/");
    p.append(name);
    if (p.cut) return CrashFileResult::failed;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? CrashFileResult::exists : CrashFileResult::failed;
    file.os = fd;
    return CrashFileResult::ok;
}

bool crash_file_write(CrashFile file, const void* data, std::size_t bytes) {
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t done = write(static_cast<int>(file.os), at, bytes);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        at += done;
        bytes -= static_cast<std::size_t>(done);
    }
    return true;
}

void crash_file_close(CrashFile& file) {
    if (file.os >= 0) close(static_cast<int>(file.os));
    file.os = -1;
}
