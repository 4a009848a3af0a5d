// The crash and hang reports of the reliability layer: the program's
// identity for the reports, the crash handler, the hang watchdog and the
// crash folder ("crash" in the data folder) where their reports go.
#pragma once
#include <string>

#include "support/crash_report_text.h"

// Set once at start, before the handler is installed.
void set_reliability_identity(const ReliabilityIdentity& identity);
const ReliabilityIdentity& reliability_identity();

std::string crash_folder_of(const std::string& data_folder);

// Remembers the crash folder and installs the capture of crashes (an
// unhandled exception or fatal signal, std::terminate, abort): each writes
// one report into the crash folder, created then. False when it could not
// be installed (the folder's path too long, no report thread).
bool install_crash_handler(const std::string& data_folder);
// The crash folder the handler writes to; empty before installation.
std::string crash_folder();

// Watches the window (an HWND) for hangs of 30 seconds or more, one report
// each; stop_watchdog at exit. False where there are no windows to watch.
bool watch_window(void* window);
void stop_watchdog();
