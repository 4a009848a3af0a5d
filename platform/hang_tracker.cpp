// One report per hang: the window counts as hung once it has not answered
// for the threshold, is reported once, and is watched afresh after it
// answers again.
#include "platform/hang_tracker.h"

HangTracker hang_tracker_start(double now, double threshold_seconds) {
    HangTracker tracker;
    tracker.last_alive = now;
    tracker.threshold = threshold_seconds;
    return tracker;
}

bool hang_tracker_step(HangTracker& tracker, double now, bool answered) {
    if (answered) {
        tracker.last_alive = now;
        tracker.reported = false;
        return false;
    }
    if (tracker.reported || now - tracker.last_alive < tracker.threshold) return false;
    tracker.reported = true;
    return true;
}
