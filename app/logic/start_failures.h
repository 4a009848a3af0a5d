// The start-failure count as start-up uses it: every start outside demo
// mode counts as unfinished until its main window is ready or its
// windowless mode ends, so only starts that crashed or were killed on the
// way add up. A demo run has its own data folder and counts nothing.
#pragma once
#include <string>

#include "app/logic/command_line.h"

// The number of failed starts before this one (0 in demo mode).
int count_start(const CommandLine& line, const std::string& crash_folder);
// This start did not fail; returns exit_code, so a windowless mode can end
// with `return start_did_not_fail(line, folder, code);`.
int start_did_not_fail(const CommandLine& line, const std::string& crash_folder, int exit_code = 0);
// Whether start-up asks about a safe start.
bool offers_safe_start(int failed_starts);
