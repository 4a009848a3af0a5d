// The plain text of a single speed-test run: while it runs, when it ends
// (what File > Copy Result copies and `quorvel bench` prints), and the line
// shown instead when it was cancelled or could not run.
#pragma once
#include <string>

#include "speed_run/speed_run.h"

// What the text names beside the job: the program and its version, and the
// certainty option of the searches.
struct SpeedTextContext {
    const char16_t* program = u"";
    const char16_t* version = u"";
    bool maximum_certainty = false;
};

// The settings' Method and Arithmetic values, shared by the texts and pages.
std::u16string speed_method_setting(const SpeedTestJob& job);
std::u16string speed_arithmetic_setting(u64 last);
// The "Test settings:" block that both plain texts carry.
std::u16string speed_settings_text(const SpeedTestJob& job, const SpeedTextContext& context);
// "Speed test running: first ... primes, <threads>\r\nMethod: <long name> ..."
std::u16string speed_running_text(const SpeedTestJob& job, int method);
// The finished single run of job.shown_method, PASSED or FAILED.
std::u16string speed_single_text(const SpeedTestJob& job, const SpeedTextContext& context);
// The line for an outcome other than a result ("Speed test cancelled.", the
// graphics-card failure with its reason); empty for a result.
std::u16string speed_outcome_text(const SpeedRun& run);
