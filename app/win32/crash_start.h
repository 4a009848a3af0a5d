// Start-up's part of the crash and hang reports: the crash handler and the
// start-failure count, the crash test, the safe-start question, the hang
// watchdog once the main window is ready, and the end of a windowless run.
#pragma once
#include "app/logic/command_line.h"
#include "app/win32/pch.h"

// Installs the crash handler on the data folder and counts this start
// (g_app.start_failures gets the count of failed starts before it).
void install_crash_reports(const CommandLine& line);
// "crashtest=yes": an access fault the crash handler reports.
[[noreturn]] void raise_crash_test();
// A windowless mode ends: no failed start. Returns exit_code.
int end_windowless_run(int exit_code);
// After repeated failed starts: asks whether to start with the default
// settings and, on Yes, puts them back (before they are applied).
void ask_safe_start(HWND owner);
// The main window is ready: the count goes back to 0 and the watchdog starts.
void main_window_ready(HWND main);
