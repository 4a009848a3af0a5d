// The one dispatch point of the speed test's vector kernels: which of them
// this processor can run, read once from the processor feature query, and
// narrowed by a process-wide limit that tests use to force a feature off.
#pragma once
#include <atomic>

#include "core/u128.h"

enum SpeedFeature : int {
    SPEED_FEATURE_AVX2 = 1,
    SPEED_FEATURE_AVX512F = 2,
    SPEED_FEATURE_FMA = 4,
    SPEED_FEATURE_ALL = 7,
};

// The features the kernels may use: the processor's, within this limit
// (SPEED_FEATURE_ALL unless a test narrows it). A limit never adds a
// feature the processor lacks.
extern std::atomic<int> speed_feature_limit;
int speed_features();

// The kernels for the features in use; null where a feature is missing.
struct SpeedKernels {
    u32 (*round32_x32)(const u32*) = nullptr;  // AVX2
    u64 (*round32_x64)(const u32*) = nullptr;  // AVX-512F (groups of 64)
    u32 (*round64_x16)(const u64*) = nullptr;  // FMA
    u32 (*round64_x32)(const u64*) = nullptr;  // AVX-512F (groups of 32)
};
SpeedKernels speed_kernels();
