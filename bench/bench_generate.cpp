// Benchmark (not a test): random-prime generation against OpenSSL and proven
// primes against PARI/GP, on the same machine in one run.
//
// quorvel: gen_generate in this process on every thread (as quorvel generate
// runs it). OpenSSL: `openssl prime -generate -bits B [-safe]` as a child
// process (one thread; its start-up, about 2 ms, is included). PARI/GP:
// randomprime of the size, then isprime (an ECPP proof in 2.15), timed
// inside gp. Generation time is random, so each figure is the median over
// several runs; both wall-clock time and processor time (all threads of
// ours, the child's for OpenSSL, gp's own gettime) are given, since on a
// shared machine the processor time moves less. Ratios are ours / peer's
// (below 1: faster).
// Usage: bench_generate [runs scale, default 1] [rows: all|random|proven, default all]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generate/generator.h"

namespace {

struct Sample {
    double wall = 0, cpu = 0;
};

struct Medians {
    double wall = -1, cpu = -1;
};

double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

Medians medians(std::vector<Sample> samples) {
    if (samples.empty()) return {};
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const Sample& s : samples) v.push_back(field(s));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median([](const Sample& s) { return s.wall; }), median([](const Sample& s) { return s.cpu; })};
}

Sample ours(int kind, int bits, int threads) {
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = kind;
    job->threads = threads;
    const double cpu0 = cpu_seconds(RUSAGE_SELF);
    const double wall0 = clock_seconds();
    gen_generate(*job);
    const Sample s{clock_seconds() - wall0, cpu_seconds(RUSAGE_SELF) - cpu0};
    if (job->success != 1) std::abort();
    return s;
}

// One openssl prime run; a negative wall time when it failed.
Sample openssl(int bits, bool safe) {
    const std::string size = std::to_string(bits);
    const double cpu0 = cpu_seconds(RUSAGE_CHILDREN);
    const double wall0 = clock_seconds();
    std::fflush(stdout);  // the child would write our buffered lines again
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        if (safe)
            execlp("openssl", "openssl", "prime", "-generate", "-bits", size.c_str(), "-safe", nullptr);
        else
            execlp("openssl", "openssl", "prime", "-generate", "-bits", size.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, -1};
    return {clock_seconds() - wall0, cpu_seconds(RUSAGE_CHILDREN) - cpu0};
}

// gp's wall-clock and processor times of randomprime + isprime for each run, in one gp session.
std::vector<Sample> pari_proven(int bits, int runs) {
    char path[] = "/tmp/quorvel-bench-gp-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    const std::string script = "default(parisizemax, 2000000000);\nfor(i = 1, " + std::to_string(runs) +
                               ", gettime(); w = getwalltime(); p = randomprime([2^" +
                               std::to_string(bits - 1) + ", 2^" + std::to_string(bits) +
                               " - 1]); if(!isprime(p), error(p)); " +
                               "print(getwalltime() - w, \" \", gettime()));\nquit\n";
    FILE* f = fdopen(fd, "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    std::vector<Sample> samples;
    const std::string command = "gp -q -f < " + std::string(path) + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        double wall_ms = 0, cpu_ms = 0;
        while (std::fscanf(pipe, "%lf %lf", &wall_ms, &cpu_ms) == 2)
            samples.push_back({wall_ms / 1e3, cpu_ms / 1e3});
        pclose(pipe);
    }
    std::remove(path);
    return samples;
}

const char* kind_name(int kind) {
    return kind == GEN_SAFE ? "safe" : kind == GEN_PROVEN ? "proven" : "general";
}

void row(const char* label, int bits, int runs, const Medians& q, const Medians& peer) {
    if (peer.wall < 0) {
        std::printf("| %s | %d | %d | %.3f | %.3f | - | - | - | - |\n", label, bits, runs, q.wall, q.cpu);
    } else {
        std::printf("| %s | %d | %d | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f |\n", label, bits, runs, q.wall,
                    q.cpu, peer.wall, peer.cpu, q.wall / peer.wall, q.cpu / peer.cpu);
    }
    std::fflush(stdout);
}

struct RandomRow {
    int kind, bits, runs;
};
const RandomRow RANDOM_ROWS[] = {{GEN_GENERAL, 1024, 21},
                                 {GEN_GENERAL, 2048, 15},
                                 {GEN_GENERAL, 4096, 9},
                                 {GEN_SAFE, 1024, 9},
                                 {GEN_SAFE, 2048, 5}};

struct ProvenRow {
    int bits, runs, pari_runs;  // pari_runs 0: PARI/GP is not run (its proof takes too long)
};
const ProvenRow PROVEN_ROWS[] = {{1024, 11, 5}, {2048, 7, 3}, {4096, 5, 0}};
// PARI/GP proves a random 2,048-bit prime in about 20 s of processor time here, a 4,096-bit one in far more.

}  // namespace

int main(int argc, char** argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const std::string rows = argc > 2 ? argv[2] : "all";
    const int threads = gen_thread_count();
    auto runs_of = [&](int runs) { return std::max(1, static_cast<int>(runs * scale + 0.5)); };
    std::printf(
        "quorvel on %d threads. Medians in seconds: wall clock, processor time (ours: all threads).\n\n",
        threads);
    std::printf(
        "| kind | bits | runs | quorvel wall | quorvel cpu | peer wall | peer cpu | wall ratio | cpu ratio "
        "|\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    ours(GEN_GENERAL, 1024, threads);  // warm-up: tables, page faults, clock speed
    if (rows == "all" || rows == "random") {
        for (const RandomRow& r : RANDOM_ROWS) {
            const int runs = runs_of(r.runs);
            std::vector<Sample> q, peer;
            for (int i = 0; i < runs; ++i) {  // alternated, so that load changes hit both sides alike
                q.push_back(ours(r.kind, r.bits, threads));
                const Sample o = openssl(r.bits, r.kind == GEN_SAFE);
                if (o.wall >= 0) peer.push_back(o);
            }
            const std::string label = std::string(kind_name(r.kind)) + " vs OpenSSL";
            row(label.c_str(), r.bits, runs, medians(q), medians(peer));
        }
    }
    if (rows == "all" || rows == "proven") {
        for (const ProvenRow& r : PROVEN_ROWS) {
            const int runs = runs_of(r.runs);
            std::vector<Sample> q, random;
            for (int i = 0; i < runs; ++i) {
                q.push_back(ours(GEN_PROVEN, r.bits, threads));
                random.push_back(ours(GEN_GENERAL, r.bits, threads));
            }
            row("proven vs our random prime", r.bits, runs, medians(q), medians(random));
            const Medians pari =
                r.pari_runs > 0 ? medians(pari_proven(r.bits, runs_of(r.pari_runs))) : Medians{};
            row("proven vs PARI/GP", r.bits, runs, medians(q), pari);
        }
    }
    return 0;
}
