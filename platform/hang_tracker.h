// The hang watchdog's decision, apart from the window it pings so that it
// can be driven by a test clock: a window that has not answered for the
// threshold gets one report, and the tracker re-arms once it answers again.
#pragma once

struct HangTracker {
    double last_alive = 0;  // seconds, on the watchdog's clock
    double threshold = 30;
    bool reported = false;  // this hang has its report
};

HangTracker hang_tracker_start(double now, double threshold_seconds);
// One ping's outcome at time now; true when a hang report is due now.
bool hang_tracker_step(HangTracker& tracker, double now, bool answered);
