// Benchmark (not a test): the speed-test engine finding the first 10^7 and
// 10^8 primes with their sum, with the sieve method and the fastest
// Miller-Rabin method, on one thread and on all threads, against
// primesieve's iterator summing the same first N primes (on one thread: the
// iterator is sequential) and primesieve's multi-threaded count up to p_N
// (the nearest multi-threaded figure primesieve offers) in the same run.
// Times are wall-clock seconds, best of `reps` runs.
// Usage: bench_speed_engine [sizes, default 01] [reps, default 3]
//        bench_speed_engine check [sizes, default 01]: every CPU method on one
//        thread and on all threads against the known answers (PASSED/FAILED
//        per run and the exit code; minutes per scalar method at size 1).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <primesieve.hpp>

#include "platform/platform.h"
#include "speedtest/core_table.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_engine.h"
#include "speedtest/speed_methods.h"

namespace {

volatile u64 sink;

template <typename F>
double best_of(int reps, F&& run) {
    double best = 1e300;
    for (int i = 0; i < reps; ++i) {
        const double start = clock_seconds();
        run();
        best = std::min(best, clock_seconds() - start);
    }
    return best;
}

double iterator_seconds(const KnownAnswer& k, int reps) {
    return best_of(reps, [&] {
        primesieve::iterator it;
        u128 sum = 0;
        for (u64 i = 0; i < k.target; ++i) sum += it.next_prime();
        if (sum != k.sum) std::printf("  primesieve's sum differs!\n");
        sink = static_cast<u64>(sum);
    });
}

double count_seconds(const KnownAnswer& k, int threads, int reps) {
    primesieve::set_num_threads(threads);
    return best_of(reps, [&] { sink = primesieve::count_primes(0, k.last); });
}

double engine_seconds(SpeedEngine& engine, int size, int method, int threads, int reps, bool& passed) {
    passed = true;
    double best = 1e300;
    for (int i = 0; i < reps; ++i) {
        SpeedTestJob job;
        speed_job_clear(job);
        job.size = size;
        job.threads = threads;
        if (run_method(engine, job, method, 0, 1000) != 1) {
            passed = false;
            return 0;
        }
        passed = passed && job.passed[method] == 1;
        best = std::min(best, job.seconds[method]);
    }
    return best;
}

int check_every_method(const char* sizes) {
    SpeedEngine engine;
    int failures = 0;
    for (const char* s = sizes; *s != 0; ++s) {
        const int size = *s - '0';
        if (size < 0 || size > 3) continue;
        const KnownAnswer& k = known_answer(size);
        const bool last_right = primesieve::nth_prime(static_cast<int64_t>(k.target)) == k.last;
        std::printf("size %d  primesieve's %llu-th prime %s the known one\n", size,
                    static_cast<unsigned long long>(k.target), last_right ? "is" : "is NOT");
        failures += last_right ? 0 : 1;
        for (int method : {0, 1, 2, 3, 4, 5, 7}) {
            if (!method_available(method)) continue;
            for (int threads : {1, logical_thread_count()}) {
                bool passed = false;
                const double t = engine_seconds(engine, size, method, threads, 1, passed);
                std::printf("size %d  %-34s %3d thread%s %9.3f s  %s\n", size, method_short_name(method),
                            threads, threads == 1 ? " " : "s", t, passed ? "PASSED" : "FAILED");
                std::fflush(stdout);
                failures += passed ? 0 : 1;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) return check_every_method(argc > 2 ? argv[2] : "01");
    const char* sizes = argc > 1 ? argv[1] : "01";
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int all = logical_thread_count();
    SpeedEngine engine;
    for (const char* s = sizes; *s != 0; ++s) {
        const int size = *s - '0';
        if (size < 0 || size > 3) continue;
        const KnownAnswer& k = known_answer(size);
        const double iterator = iterator_seconds(k, reps);
        std::printf("first %llu primes (p_N = %llu), best of %d\n", static_cast<unsigned long long>(k.target),
                    static_cast<unsigned long long>(k.last), reps);
        std::printf("  primesieve::iterator sum, 1 thread     %8.3f s\n", iterator);
        for (int threads : {1, all}) {
            const double count = count_seconds(k, threads, reps);
            std::printf("  primesieve count to p_N, %d thread%s    %8.3f s\n", threads,
                        threads == 1 ? " " : "s", count);
            for (int method : {static_cast<int>(METHOD_SIEVE), fastest_method(size)}) {
                bool passed = false;
                const double t = engine_seconds(engine, size, method, threads, reps, passed);
                std::printf("  %-34s %d thread%s %8.3f s  %s  x%.2f of the iterator, x%.2f of the count\n",
                            method_short_name(method), threads, threads == 1 ? " " : "s", t,
                            passed ? "PASSED" : "FAILED", t / iterator, t / count);
            }
            if (threads == all && all == 1) break;
        }
    }
    return 0;
}
