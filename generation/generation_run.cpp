// The life of one Generate run: start, cancel, end, stop.
#include "generation/generation_run.h"

#include "generate/generator.h"

int gen_kind_from_index(int index) {
    switch (index) {
        case GEN_GENERAL:
        case GEN_SAFE:
        case GEN_PROVEN:
            return index;
        default:
            return GEN_RSA;
    }
}

GenStartOutcome gen_start(GenerationRun& run, int bits, int kind, const GenerationSettings& settings) {
    if (run.generating) return GenStartOutcome::busy;
    if (!gen_size_valid(kind, bits)) return GenStartOutcome::bad_size;
    GenerationJob& job = run.job;
    generation_job_clear(job);
    job.bits = bits;
    job.kind = kind;
    job.threads = settings.threads > 0
                      ? (settings.threads > GEN_MAX_THREADS ? GEN_MAX_THREADS : settings.threads)
                      : gen_thread_count();
    job.sink = settings.sink;
    job.random = settings.random;
    run.generating = thread_start(run.thread, gen_thread, &job);
    return run.generating ? GenStartOutcome::started : GenStartOutcome::no_thread;
}

void generation_cancel(GenerationRun& run) {
    if (run.generating) run.job.cancel.store(1);
}

bool generation_ended(GenerationRun& run) {
    if (run.generating) {
        thread_join(run.thread);
        run.generating = false;
    }
    return run.job.success != 0;
}

bool generation_stop(GenerationRun& run, int wait_ms) {
    if (!run.generating) return true;
    run.job.cancel.store(1);
    if (!thread_join(run.thread, wait_ms)) return false;
    run.generating = false;
    return true;
}
