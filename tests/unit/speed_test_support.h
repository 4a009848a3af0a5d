// Shared pieces of the speed-test suites: the kernel feature limit switched
// for one scope, the limits every path is run under, and a reference count
// of a range by the exact 64-bit test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/prime_u64.h"
#include "speedtest/scan_range.h"
#include "speedtest/speed_kernels.h"

class ScopedFeatureLimit {
public:
    explicit ScopedFeatureLimit(int limit) : saved_(speed_feature_limit.load()) {
        speed_feature_limit.store(limit);
    }
    ~ScopedFeatureLimit() { speed_feature_limit.store(saved_); }
    ScopedFeatureLimit(const ScopedFeatureLimit&) = delete;
    ScopedFeatureLimit& operator=(const ScopedFeatureLimit&) = delete;

private:
    int saved_;
};

// The feature sets the kernels are run under: what the processor has, and
// each narrower path a processor without a feature takes.
struct FeatureLimit {
    int limit;
    const char* name;
};
inline constexpr FeatureLimit FEATURE_LIMITS[] = {
    {SPEED_FEATURE_ALL, "every feature of this processor"},
    {SPEED_FEATURE_AVX2 | SPEED_FEATURE_FMA, "no AVX-512"},
    {SPEED_FEATURE_AVX2, "AVX2 without FMA"},
    {SPEED_FEATURE_FMA, "FMA without AVX2"},
    {0, "no vector features"},
};

// The primes of [lo, hi) by the exact test, one odd number at a time.
inline BlockTally reference_tally(u64 lo, u64 hi, u64 target = 0) {
    BlockTally t;
    auto add = [&](u64 p) {
        ++t.count;
        t.sum += p;
        t.last = p;
        return target != 0 && t.count == target;
    };
    if (lo == 0 && add(2)) return t;
    for (u64 n = lo + 1; n < hi; n += 2)
        if (prime_test_u64(n) && add(n)) break;
    return t;
}

inline std::string range_text(u64 lo, u64 hi, int method) {
    return "[" + std::to_string(lo) + ", " + std::to_string(hi) + ") method " + std::to_string(method);
}
