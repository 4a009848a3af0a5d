// The generation record: clearing it, the size rules and the random words
// every part of a generation draws through it.
#include "generate/generation_job.h"

#include "core/parallel_run.h"

bool gen_size_valid(int kind, int bits) {
    if (bits > GEN_MAX_BITS) return false;
    switch (kind) {
        case GEN_GENERAL:
        case GEN_PROVEN:
            return bits >= GEN_MIN_BITS;
        case GEN_SAFE:
            return bits >= GEN_SAFE_MIN_BITS;
        case GEN_RSA:
            return bits >= GEN_RSA_MIN_BITS && bits % 2 == 0;
        default:
            return false;
    }
}

void generation_job_clear(GenerationJob& job) {
    job.bits = 0;
    job.kind = GEN_GENERAL;
    job.threads = 1;
    job.cancel.store(0);
    job.first = BigNum{};
    job.second = BigNum{};
    job.product = BigNum{};
    job.candidates.store(0);
    job.seconds = 0;
    job.success = 0;
    job.cancelled = 0;
    job.rounds = 0;
    job.exact = 0;
    for (u64& e : job.valid_e) e = 0;
    job.valid_e_count = 0;
    job.certificate = Certificate{};
    job.random_failed.store(0);
    job.certificate_failed = 0;
    job.sink = MessageSink{};
    job.random = RandomSource{};
}

int gen_thread_count() {
    const int count = logical_processor_count();
    if (count < 1) return 1;
    return count > GEN_MAX_THREADS ? GEN_MAX_THREADS : count;
}

bool gen_random_words(GenerationJob& job, u64* words, int count) {
    if (random_words(job.random, words, count)) return true;
    job.random_failed.store(1);
    job.cancel.store(1);
    return false;
}

bool gen_random_u64_in(GenerationJob& job, u64 lo, u64 hi, u64& out) {
    if (random_u64_in(job.random, lo, hi, out)) return true;
    job.random_failed.store(1);
    job.cancel.store(1);
    return false;
}
