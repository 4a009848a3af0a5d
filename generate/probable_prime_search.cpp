// find_probable_prime: search, then confirm.
//
// Every thread draws its own random windows (gen_window.cpp) until one finds
// a candidate that passed its base-2 round; the first to claim `found` by
// compare-and-swap keeps it and stops the others. The candidate is then
// confirmed by bpsw_confirm in Maximum certainty on at least two threads:
// the strong Lucas test on one while the others run random-base rounds, all
// 63 of them. A candidate that fails (a base-2 pseudoprime) starts a new
// search. The bases are drawn from a fresh random word.
#include "generate/probable_prime_search.h"

#include "core/bpsw_confirm.h"
#include "core/certainty.h"
#include "core/parallel_run.h"
#include "generate/gen_window.h"

void gen_worker(void* arg, int index) {
    GenSearch& search = *static_cast<GenSearch*>(arg);
    GenerationJob& job = *search.job;
    int windows = 0;
    while (search.found.load() == 0 && !gen_stopping(job)) {
        BigNum start, candidate;
        if (!gen_window_start(job, search.bits, search.kind, start)) break;
        const GenWindowResult window =
            gen_window(job, search.bits, search.kind, start, search.stop, candidate);
        job.candidates.fetch_add(window.tried);
        std::int32_t expected = 0;
        if (window.found && search.found.compare_exchange_strong(expected, 1)) {
            search.candidate = candidate;
            search.stop.store(1);
        }
        if (index == 0 && ++windows % GEN_PROGRESS_WINDOWS == 0)
            post_message(job.sink, MSG_GENERATE_PROGRESS, 0, 0);
    }
    if (gen_stopping(job)) search.stop.store(1);
}

bool find_probable_prime(GenerationJob& job, int bits, int kind, BigNum& out, std::int32_t& rounds) {
    for (;;) {
        GenSearch search;
        search.bits = bits;
        search.kind = kind;
        search.job = &job;
        parallel_run(job.threads, gen_worker, &search);
        if (gen_stopping(job) || search.found.load() == 0) return false;
        u64 seed = 0;
        if (!gen_random_words(job, &seed, 1)) return false;
        ConfirmCounters counters;
        const int threads = job.threads < 2 ? 2 : job.threads;
        const bool prime =
            bpsw_confirm(seed, &job.cancel, counters, search.candidate, threads, CERTAINTY_MAXIMUM);
        if (gen_stopping(job)) return false;
        if (!prime) continue;  // a base-2 pseudoprime: search again
        out = search.candidate;
        rounds = counters.fewest_extra_rounds;
        return true;
    }
}
