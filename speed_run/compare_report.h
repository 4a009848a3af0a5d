// Compare All: the figures both views use (the baseline, the fastest
// Miller-Rabin method, speed-ups) and the plain text of the table, while it
// runs and when it has ended (what File > Copy Result copies and
// `quorvel bench --method all` prints).
#pragma once
#include <string>

#include "speed_run/speed_report.h"
#include "speed_run/speed_run.h"

// What one method's row says.
enum class CompareRow {
    ran,          // seconds, speed-up, PASSED or FAILED
    running,      // the current method, not finished
    unavailable,  // not on this computer (no card for method 6)
    skipped,      // too slow at this size
    waiting,      // not run yet while the job runs
    not_run,      // the job ended before it
};

struct CompareFigures {
    int baseline = -1;            // first method neither skipped nor unavailable
    double baseline_seconds = 0;  // 0: the baseline did not run
    int fastest = -1;             // fastest Miller-Rabin method (0-6) that ran; ties keep the lower
    double smallest_seconds = 0;  // of every method that ran, the sieve included
    int passed = 0;
    int failed = 0;
    int ran = 0;
};

// running_method: the method now running, or -1 when the job has ended.
CompareRow compare_row(const SpeedRun& run, int method, int running_method);
CompareFigures compare_figures(const SpeedRun& run);

// The table as plain text: at most 4,096 units, a line that would not fit
// is left out.
std::u16string compare_text(const SpeedRun& run, int running_method, const SpeedTextContext& context);
