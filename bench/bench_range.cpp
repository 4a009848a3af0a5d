// Benchmark (not a test): the range count (primes, twin pairs and the
// largest gap in one pass) against primesieve on the same ranges, on one
// thread and on every thread. primesieve runs as its command
// `primesieve A B -c1 -c2 -t N --time` (primes and twins in one pass, its
// own timing, without the process start) and `-c1` (primes alone), taking
// turns with ours; each figure is the best of the runs. The counts must
// agree. The sieving primes are built once before the first timing (their
// build is printed apart). Prints a Markdown table.
// Usage: bench_range [runs, default 2] [--quick: the two smaller ranges]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ranges/range_job.h"

namespace {

struct Case {
    const char* name;
    u64 from, to;
};

const Case CASES[] = {
    {"[0, 10^9]", 0, 1000000000ull},
    {"[0, 10^10]", 0, 10000000000ull},
    {"[10^12, 10^12 + 10^10]", 1000000000000ull, 1010000000000ull},
    {"[10^18, 10^18 + 10^9]", 1000000000000000000ull, 1000000001000000000ull},
};

struct Timed {
    double seconds = 1e300;
    u64 primes = 0, twins = 0;
};

Timed ours(const Case& c, int threads) {
    const auto job = std::make_unique<RangeJob>();
    range_job_prepare(*job, bn_from_u64(c.from), bn_from_u64(c.to), threads);
    range_job_run(*job);
    if (!job->success) std::abort();
    return Timed{job->seconds, job->totals.count, job->totals.twins};
}

// One run of the primesieve command; twins false: -c1 alone.
Timed primesieve(const Case& c, int threads, bool twins) {
    const std::string command = "primesieve " + std::to_string(c.from) + " " + std::to_string(c.to) +
                                (twins ? " -c1 -c2" : " -c1") + " -t" + std::to_string(threads) +
                                " --time --no-status 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) std::abort();
    Timed t;
    char line[256];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        unsigned long long v = 0;
        double s = 0;
        if (std::sscanf(line, "Seconds: %lf", &s) == 1) t.seconds = s;
        if (std::sscanf(line, "Primes: %llu", &v) == 1) t.primes = v;
        if (std::sscanf(line, "Twin primes: %llu", &v) == 1) t.twins = v;
    }
    if (pclose(out) != 0 || t.seconds > 1e299) {
        std::fprintf(stderr, "primesieve did not run: %s\n", command.c_str());
        std::exit(1);
    }
    return t;
}

void keep_best(Timed& best, const Timed& t) {
    if (t.seconds < best.seconds) best = t;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 2;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const double build_start = clock_seconds();
    ours(Case{"", 1000000000000000000ull, 1000000000000000010ull}, 1);  // the whole table of sieving primes
    std::printf("Sieving primes below 2^25 built in %.3f s (once per process).\n",
                clock_seconds() - build_start);
    const int all = range_thread_count();
    std::printf("Best of %d runs, seconds; ratio = ours / primesieve -c1 -c2.\n\n", runs);
    std::printf(
        "| range | threads | ours (primes, twins, gap) | primesieve -c1 -c2 | primesieve -c1 | ratio |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const Case& c : CASES) {
        if (quick && c.to - c.from > 1000000000ull) continue;
        const int thread_counts[2] = {1, all};
        for (int k = 0; k < (all > 1 ? 2 : 1); ++k) {
            const int threads = thread_counts[k];
            Timed a, b, p;
            for (int r = 0; r < runs; ++r) {
                keep_best(a, ours(c, threads));
                keep_best(b, primesieve(c, threads, true));
                keep_best(p, primesieve(c, threads, false));
            }
            if (a.primes != b.primes || a.twins != b.twins || p.primes != a.primes) {
                std::fprintf(
                    stderr, "%s: counts differ (ours %llu, %llu; primesieve %llu, %llu)\n", c.name,
                    static_cast<unsigned long long>(a.primes), static_cast<unsigned long long>(a.twins),
                    static_cast<unsigned long long>(b.primes), static_cast<unsigned long long>(b.twins));
                return 1;
            }
            std::printf("| %s | %d | %.3f | %.3f | %.3f | %.2f |\n", c.name, threads, a.seconds, b.seconds,
                        p.seconds, a.seconds / b.seconds);
            std::fflush(stdout);
        }
    }
    return 0;
}
