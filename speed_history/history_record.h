// Adding a finished speed test to the history of the data folder, for the
// Benchmark screen and `quorvel bench`: the lines, the log line when they
// could not be saved, and what the user is told then.
#pragma once
#include <string>

#include "speed_history/history_file.h"

// Appends the job's methods to the data folder's history with this
// computer's facts; a failure is logged with its reason.
HistorySave record_speed_history(const SpeedTestJob& job, const char16_t* version);
// "This run was not saved to the history: <reason>", or empty when nothing
// went wrong.
std::u16string history_not_saved_text(const HistorySave& save);
