// The command line's report of a fatal signal: a child process installs
// the crash handler on a scratch data folder and dies of a real fault, an
// abort or a stack overflow; the report it leaves is the same text as the
// window program's, and the process still ends by its signal (or by the
// handler that was there before, as under the address sanitizer).
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/breadcrumbs.h"
#include "support/crash_handler.h"
#include "support/log.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;

namespace {

enum class Fault { segmentation, abort, overflow };

__attribute__((noinline)) void touch_protected_page() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
volatile int g_depth = 0;

// Without end, on purpose.
__attribute__((noinline)) int recurse() {
    volatile char frame[1024];
    g_depth = g_depth + 1;
    frame[0] = static_cast<char>(g_depth);
    return recurse() + frame[0];
}
#pragma GCC diagnostic pop

[[noreturn]] void crash_child(const std::string& data_folder, const std::string& stderr_path, Fault fault) {
    if (!freopen(stderr_path.c_str(), "w", stderr)) _exit(90);
    set_reliability_identity(make_reliability_identity("Quorvel", "3.19.0", "1012, shared parts 1000", "QVL",
                                                       "support@tessmark.example", 0));
    if (!install_crash_handler(data_folder)) _exit(91);
    add_breadcrumb(BreadcrumbKind::screen, "QVL-S-001 Find Nearest Prime");
    log("child about to fail");
    switch (fault) {
        case Fault::segmentation:
            touch_protected_page();
            break;
        case Fault::abort:
            std::abort();
        case Fault::overflow:
            recurse();
            break;
    }
    _exit(92);
}

struct ChildEnd {
    bool by_signal = false;
    int signal = 0;
    int exit_code = 0;
};

ChildEnd run_child(const std::string& data_folder, const std::string& stderr_path, Fault fault) {
    const pid_t child = fork();
    if (child == 0) crash_child(data_folder, stderr_path, fault);
    int status = 0;
    waitpid(child, &status, 0);
    ChildEnd end;
    end.by_signal = WIFSIGNALED(status);
    end.signal = end.by_signal ? WTERMSIG(status) : 0;
    end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

std::string only_report(const ScratchFolder& scratch) {
    const std::filesystem::path folder = scratch.root / "crash";
    std::string found;
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("crash-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".txt")
            << name;
        found = entry.path().string();
        ++count;
    }
    EXPECT_EQ(count, 1);
    return found;
}

TEST(SignalReport, AFatalSignalLeavesTheSameTextReport) {
    const struct {
        Fault fault;
        int signal;
        const char* exception;
        const char* where;  // the fault is in this module
    } cases[] = {
        {Fault::segmentation, SIGSEGV, "Exception: 0x0000000B (segmentation fault (SIGSEGV))\r\n",
         "quorvel_unit_tests+0x"},
        {Fault::abort, SIGABRT, "Exception: 0x00000006 (abort (SIGABRT))\r\n", "libc.so.6+0x"},
        {Fault::overflow, SIGSEGV, "Exception: 0x0000000B (segmentation fault (SIGSEGV))\r\n",
         "quorvel_unit_tests+0x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exception);
        ScratchFolder scratch("signal-report");
        const std::string stderr_path = scratch.file("stderr.txt");
        const ChildEnd end = run_child(scratch.folder(), stderr_path, c.fault);
        // The process ends as it would have without the report: by its
        // signal, or by the sanitizer's own handler with a failure code.
        EXPECT_TRUE((end.by_signal && end.signal == c.signal) ||
                    (!end.by_signal && end.exit_code != 0 && end.exit_code < 90))
            << "signal " << end.signal << ", exit " << end.exit_code;
        const std::string path = only_report(scratch);
        const std::string report = read_bytes(path);
        EXPECT_EQ(report.rfind("Quorvel 3.19.0 closed unexpectedly.\r\n\r\nProduct: Quorvel\r\n", 0), 0u)
            << report;
        EXPECT_NE(report.find(c.exception), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("\r\nWhere: ") + c.where), std::string::npos) << report;
        EXPECT_NE(report.find("\r\nOperating system: Linux "), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("\r\nCall stack (innermost first):\r\n   1  ") + c.where),
                  std::string::npos)
            << report;
        // The walk goes on from the fault out to the test that caused it.
        const std::size_t second_frame = report.find("\r\n   2  ");
        ASSERT_NE(second_frame, std::string::npos) << report;
        EXPECT_NE(report.find("  quorvel_unit_tests+0x", second_frame), std::string::npos) << report;
        EXPECT_NE(report.find("  screen   QVL-S-001 Find Nearest Prime\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("Z child about to fail\r\n"), std::string::npos) << report;
        EXPECT_NE(read_bytes(stderr_path)
                      .find("closed unexpectedly (signal " + std::to_string(c.signal) +
                            "); the report is in " + path + "\n"),
                  std::string::npos)
            << read_bytes(stderr_path);
    }
}

}  // namespace
#endif
