// Benchmark (not a test): each speed-test CPU method counting the primes of
// [0, 2^32) and of [2^37, 2^37 + 2^32) on one thread, against primesieve's
// count of the same ranges on one thread in the same run. Beside each
// method: its count checked against primesieve's, the numbers it tested,
// and its time as a ratio to primesieve's. The pre-sieve with its survivor
// lists, which methods 1 to 5 share, is timed on its own so the rest of
// their time can be put down to the rounds.
// Times are the calling thread's processor time (other processes on a busy
// machine do not count).
// Usage: bench_speed_methods [log2 of the range length, default 32] [methods, default 0123457]
#include <primesieve.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/cpu_features.h"
#include "speedtest/method_choice.h"
#include "speedtest/presieve.h"
#include "speedtest/scan_range.h"
#include "speedtest/small_prime_tables.h"
#include "speedtest/speed_methods.h"

namespace {

double thread_seconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

volatile u64 sink;

// The pre-sieve and survivor list of every block, as methods 1 to 5 run them.
double presieve_seconds(u64 lo, u64 hi) {
    std::vector<std::uint8_t> flags(BLOCK_FLAGS);
    std::vector<u32> list32(BLOCK_FLAGS);
    std::vector<u64> list64(BLOCK_FLAGS);
    const double start = thread_seconds();
    u64 survivors = 0;
    for (u64 block = lo; block < hi; block += SPEED_BLOCK) {
        presieve_block(flags.data(), block);
        survivors += static_cast<u64>(block + SPEED_BLOCK <= (u64{1} << 31)
                                          ? survivors32(flags.data(), block, list32.data())
                                          : survivors64(flags.data(), block, list64.data()));
    }
    sink = survivors;
    return thread_seconds() - start;
}

void bench_range(u64 lo, u64 length, const char* methods) {
    const u64 hi = lo + length;
    primesieve_set_num_threads(1);
    double start = thread_seconds();
    const u64 reference = primesieve_count_primes(lo, hi - 1);
    const double sieve_seconds = thread_seconds() - start;
    const double presieve = presieve_seconds(lo, hi);

    std::printf("\n[%llu, %llu): primesieve %llu primes in %.3f s; pre-sieve and survivor lists %.3f s\n",
                static_cast<unsigned long long>(lo), static_cast<unsigned long long>(hi),
                static_cast<unsigned long long>(reference), sieve_seconds, presieve);
    std::printf("%-34s %8s %6s %14s %9s %10s\n", "method", "seconds", "count", "tested", "ratio",
                "ns/tested");
    const ScanScratchPtr scratch = make_scan_scratch();  // taken before the clock starts
    for (const char* m = methods; *m != 0; ++m) {
        const int method = *m - '0';
        if (method < 0 || method >= SPEED_METHOD_COUNT || !method_available(method)) continue;
        start = thread_seconds();
        const BlockTally t = scan_range(lo, hi, 0, method, scratch.get());
        const double seconds = thread_seconds() - start;
        // The rounds' share: the time beyond the shared pre-sieve, per number tested.
        const double beyond = method >= 1 && method <= 5 ? seconds - presieve : seconds;
        std::printf("%-34s %8.3f %6s %14llu %9.2f %10.1f\n", method_short_name(method), seconds,
                    t.count == reference ? "ok" : "WRONG", static_cast<unsigned long long>(t.tested),
                    seconds / sieve_seconds,
                    t.tested != 0 ? 1e9 * beyond / static_cast<double>(t.tested) : 0.0);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int log2_length = argc > 1 ? std::atoi(argv[1]) : 32;
    const char* methods = argc > 2 ? argv[2] : "0123457";
    if (log2_length < 16 || log2_length > 36) {
        std::fprintf(stderr, "usage: bench_speed_methods [log2 of the range length, 16..36] [methods]\n");
        return 2;
    }
    small_prime_tables();
    std::printf("One thread; AVX2 %s, FMA %s, AVX-512F %s; ratio = method time / primesieve time\n",
                has_avx2() ? "yes" : "no", has_fma() ? "yes" : "no", has_avx512f() ? "yes" : "no");
    const u64 length = u64{1} << log2_length;
    bench_range(0, length, methods);
    bench_range(u64{1} << 37, length, methods);
    return 0;
}
