// One Count Primes or Save List of the Ranges screen (and of `quorvel
// range`): reads From and To, owns the count's job and its range thread,
// and reports through the sink of its settings: MSG_RANGE_PROGRESS while
// it runs and MSG_RANGE_DONE at the end. The window keeps one run for its
// Ranges screen; range_report.h shows it.
#pragma once
#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "range_run/range_list.h"
#include "ranges/range_job.h"

enum class RangeInput {
    ok,
    invalid,    // not two whole numbers (text 446)
    too_large,  // a number of more than 4,096 bits (text 445)
    too_long,   // a text longer than the box takes: refused, never cut
    too_wide,   // above 2^64 wider than 10,000,000 numbers (text 447)
};

struct RangeBounds {
    BigNum from, to;  // From <= To (swapped when typed the other way round)
    BigNum width;     // To - From
};

// Reads From and To as typed (each at most RANGE_TEXT_MAX characters).
RangeInput range_read_bounds(const char16_t* from, std::size_t from_length, const char16_t* to,
                             std::size_t to_length, RangeBounds& bounds);

struct RangeSettings {
    MessageSink sink;
    int threads = 1;
    std::string list_path;  // UTF-8; empty: count, else Save List into this file
};

struct RangeRun {
    RangeJob job;
    RangeListFile list;
    ThreadHandle thread;
    bool running = false;  // the range thread runs until range_ended
    bool save = false;
    u64 width = 0;        // To - From of the running count (wider ones are refused above 2^64)
    u64 chunk_count = 0;  // of a count; the range thread uses the same rule
    ListOutcome list_outcome = ListOutcome::failed;
};

// Starts the range thread; false when it could not be started.
bool range_start(RangeRun& run, const RangeBounds& bounds, const RangeSettings& settings);
// Asks the count to stop; MSG_RANGE_DONE follows.
void range_cancel(RangeRun& run);
// After MSG_RANGE_DONE: waits for the range thread and releases it.
void range_ended(RangeRun& run);
// Cancels and waits up to wait_ms (< 0: for ever); false when the thread
// did not end in time (it is left to the process's end).
bool range_stop(RangeRun& run, int wait_ms);

// What the progress message shows.
struct RangeProgress {
    bool writing = false;  // Save List
    double percent = 0;
    u64 written = 0;  // primes written so far
};
RangeProgress range_progress(const RangeRun& run);
