// Picks the vector kernels from the processor feature query (CPUID and the
// operating system's XCR0, platform/cpu_features), once per process; the
// limit lets a test take a feature away to exercise the narrower paths.
#include "speedtest/speed_kernels.h"

#include "platform/cpu_features.h"
#include "speedtest/round32.h"
#include "speedtest/round64.h"

std::atomic<int> speed_feature_limit{SPEED_FEATURE_ALL};

namespace {

int detected_features() {
    static const int features = (has_avx2() ? SPEED_FEATURE_AVX2 : 0) |
                                (has_avx512f() ? SPEED_FEATURE_AVX512F : 0) |
                                (has_fma() ? SPEED_FEATURE_FMA : 0);
    return features;
}

}  // namespace

int speed_features() {
    return detected_features() & speed_feature_limit.load(std::memory_order_relaxed);
}

SpeedKernels speed_kernels() {
    const int features = speed_features();
    SpeedKernels k;
    if ((features & SPEED_FEATURE_AVX2) != 0) k.round32_x32 = round32_x32_avx2;
    if ((features & SPEED_FEATURE_AVX512F) != 0) {
        k.round32_x64 = round32_x64_avx512;
        k.round64_x32 = round64_x32_avx512;
    }
    if ((features & SPEED_FEATURE_FMA) != 0) k.round64_x16 = round64_x16_fma;
    return k;
}
