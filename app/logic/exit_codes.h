// The exit codes of the program's modes. A window run ends with the quit
// code of its message loop (0).
#pragma once

constexpr int EXIT_WINDOW_RUN = 0;

// -keycard, -dumpmenus: the file was written or not.
constexpr int EXIT_EXPORT_WRITTEN = 0;
constexpr int EXIT_EXPORT_FAILED = 1;

// --notes-test: the notebook ran or not.
constexpr int EXIT_NOTES_RAN = 0;
constexpr int EXIT_NOTES_FAILED = 1;

// "/bench"
constexpr int EXIT_BENCH_DONE = 0;
constexpr int EXIT_BENCH_NO_FILE = 1;
constexpr int EXIT_BENCH_RUN_FAILED = 2;

// -selftest
constexpr int EXIT_SELFTEST_PASSED = 0;
constexpr int EXIT_SELFTEST_FAILED = 1;
constexpr int EXIT_SELFTEST_REPORT_UNWRITTEN = 2;

// -selftest: a report that -out asked for and that could not be written (a
// refused path included) outranks the checks' outcome.
int selftest_exit_code(int failed_checks, bool out_given, bool report_written);
