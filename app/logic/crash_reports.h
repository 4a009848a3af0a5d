// The program's crash and hang reports: its identity handed to the
// reliability layer and the crash handler installed on the data folder,
// the same for the window program and the command line.
#pragma once
#include <string>

bool start_crash_reports(const std::string& data_folder);
