// Method availability and the "Fastest available" timing.
//   32-bit: the six blocks from 1,000,013,824 are pre-sieved into one
//     survivor list; each available method of 3, 4, 5 runs the 32-bit
//     kernel over it once untimed, then three times timed; the smallest
//     time counts.
//   64-bit: each runs scan_range over the four blocks from 2^35 once
//     untimed, then twice timed.
// The strictly smallest time wins; ties keep the lower method; the default
// is method 3. The answers are kept for the process (atomics, since the
// speed test's run thread may read them; by then the window thread has
// filled them), with the best time of each candidate for diagnostics. A
// prepared graphics card that beats these in the size's range class
// (card_timing.cpp) is the answer instead.
#include "speedtest/method_choice.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "speedtest/card_timing.h"
#include "speedtest/method_kernels.h"
#include "speedtest/presieve.h"
#include "speedtest/scan_range.h"
#include "speedtest/small_prime_tables.h"
#include "speedtest/speed_kernels.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr u64 TIMING_32_LO = 1000013824;  // block 15,259
constexpr int TIMING_32_BLOCKS = 6;
constexpr int TIMING_32_RUNS = 3;
constexpr u64 TIMING_64_LO = u64{1} << 35;
constexpr u64 TIMING_64_BLOCKS = 4;
constexpr int TIMING_64_RUNS = 2;
constexpr int CANDIDATES[] = {METHOD_FOUR_AT_ONCE, METHOD_AVX2, METHOD_AVX512};
constexpr int LANE_SLACK = 64;

std::atomic<int> fastest_32{-1};
std::atomic<int> fastest_64{-1};
MethodTimings g_timings;  // written by the timing, on the window thread

// Times every available candidate with `run`: once untimed (it warms the
// caches and the tables), then `timed_runs` times; keeps the smallest.
template <typename Run>
int fastest_of_candidates(Run run, int timed_runs, double (&best_seconds)[SPEED_METHOD_COUNT]) {
    for (double& seconds : best_seconds) seconds = 0;
    for (int method : CANDIDATES) {
        if (!method_available(method)) continue;
        run(method);
        double smallest = -1;
        for (int i = 0; i < timed_runs; ++i) {
            const double start = clock_seconds();
            run(method);
            const double seconds = clock_seconds() - start;
            if (smallest < 0 || seconds < smallest) smallest = seconds;
        }
        // A run too quick for the clock still counts as timed.
        best_seconds[method] = smallest > 0 ? smallest : 1e-12;
    }
    return fastest_of_timed(best_seconds);
}

}  // namespace

int fastest_of_timed(const double (&best_seconds)[SPEED_METHOD_COUNT]) {
    int best = METHOD_FOUR_AT_ONCE;
    double best_time = 0;
    for (int method : CANDIDATES) {
        const double seconds = best_seconds[method];
        if (seconds <= 0) continue;
        if (best_time <= 0 || seconds < best_time) {
            best = method;
            best_time = seconds;
        }
    }
    return best;
}

MethodTimings method_timings() {
    return g_timings;
}

bool method_available(int method) {
    switch (method) {
        case METHOD_AVX2:
            return (speed_features() & SPEED_FEATURE_AVX2) != 0;
        case METHOD_AVX512:
            return (speed_features() & SPEED_FEATURE_AVX512F) != 0;
        case METHOD_GRAPHICS:
            return graphics_card_prepared();
        default:
            return method >= 0 && method < SPEED_METHOD_COUNT;
    }
}

int time_fastest_32bit() {
    std::vector<u32> list(TIMING_32_BLOCKS * BLOCK_FLAGS + LANE_SLACK);
    std::vector<std::uint8_t> flags(BLOCK_FLAGS);
    std::vector<std::uint8_t> pass(list.size());
    int count = 0;
    for (int b = 0; b < TIMING_32_BLOCKS; ++b) {
        const u64 lo = TIMING_32_LO + static_cast<u64>(b) * SPEED_BLOCK;
        presieve_block(flags.data(), lo);
        count += survivors32(flags.data(), lo, list.data() + count);
    }
    const SpeedKernels kernels = speed_kernels();
    return fastest_of_candidates(
        [&](int method) { kernel32(method, list.data(), count, pass.data(), kernels); }, TIMING_32_RUNS,
        g_timings.seconds_32bit);
}

int time_fastest_64bit() {
    // One scratch for every timed run, so that no run pays for taking memory.
    const ScanScratchPtr scratch = make_scan_scratch();
    return fastest_of_candidates(
        [&scratch](int method) {
            scan_range(TIMING_64_LO, TIMING_64_LO + TIMING_64_BLOCKS * SPEED_BLOCK, 0, method, scratch.get());
        },
        TIMING_64_RUNS, g_timings.seconds_64bit);
}

namespace {

int fastest_cpu_method(int range_class) {
    if (range_class == 1) {
        int known = fastest_64.load();
        if (known < 0) {
            fastest_64.store(METHOD_FOUR_AT_ONCE);
            known = time_fastest_64bit();
            fastest_64.store(known);
        }
        return known;
    }
    int known = fastest_32.load();
    if (known < 0) {
        known = time_fastest_32bit();
        fastest_32.store(known);
    }
    return known;
}

}  // namespace

int fastest_method(int size) {
    const int range_class = size >= 2 ? 1 : 0;
    if (graphics_card_prepared() && card_wins_class(range_class, fastest_cpu_method(range_class)))
        return METHOD_GRAPHICS;
    return fastest_cpu_method(range_class);
}
