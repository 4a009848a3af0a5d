// One Generate: the generator thread of one generation and its job record.
// The run owns both and reports through the sink of its settings; the window
// keeps one run for its Generate screen and `quorvel generate` one per
// command, and both show it through gen_report.h.
#pragma once
#include "generate/generation_job.h"
#include "platform/platform.h"

enum class GenStartOutcome {
    started,    // the generator thread runs; MSG_GENERATE_DONE follows
    bad_size,   // the size does not suit the kind: nothing happened
    busy,       // this run's generation is still running
    no_thread,  // the generator thread could not be started (TEXT_GENERATOR_THREAD_NOT_STARTED)
};

// What the front end asks of a run.
struct GenerationSettings {
    // Receives MSG_GENERATE_PROGRESS and MSG_GENERATE_DONE from the job threads.
    MessageSink sink;
    RandomSource random;  // the system's cryptographic source unless a test scripts it
    int threads = 0;      // 0: every active processor (at most 256)
};

struct GenerationRun {
    GenerationJob job;
    ThreadHandle thread;
    bool generating = false;  // the generator thread runs until generation_ended
};

// The kind of a Generate type-list index: 0 general, 2 safe, 3 proven, any
// other RSA.
int gen_kind_from_index(int index);

// Clears the job, fills in the size, kind, thread count, sink and source and
// starts the generator thread.
GenStartOutcome gen_start(GenerationRun& run, int bits, int kind, const GenerationSettings& settings);
// Asks the running generation to stop; MSG_GENERATE_DONE follows.
void generation_cancel(GenerationRun& run);
// After MSG_GENERATE_DONE: waits for the generator thread and releases it.
// True when the generation produced its result.
bool generation_ended(GenerationRun& run);
// Stops a running generation before the run goes away, waiting up to
// wait_ms (< 0: for ever). False when the thread did not end in time (it is
// left to the process's end).
bool generation_stop(GenerationRun& run, int wait_ms);
