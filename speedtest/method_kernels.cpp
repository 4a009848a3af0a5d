// How each method walks a survivor list: the widest group its processor
// features allow first, then narrower groups, then single numbers, so a
// list of any length is finished by the narrower paths.
//   32-bit: method 1 three bases one at a time; 2 one at a time; 3 groups
//           of 4; 4 groups of 32 (AVX2); 5 groups of 64 (AVX-512F), then 32.
//   64-bit: 2 one at a time; 3 groups of 4; 4 groups of 16 on the FMA
//           units; 5 groups of 32 (AVX-512F), then 16. A missing feature
//           skips its width, so method 4 without FMA is method 3.
#include "speedtest/method_kernels.h"

#include "core/prime_u64.h"
#include "speedtest/round32.h"
#include "speedtest/round64.h"
#include "speedtest/speed_methods.h"

namespace {

template <typename Mask>
void spread_bits(Mask bits, int width, std::uint8_t* flags) {
    for (int i = 0; i < width; ++i) flags[i] = static_cast<std::uint8_t>((bits >> i) & 1);
}

// Groups of `width` through a lane kernel while they last; returns where it stopped.
template <typename Value, typename Kernel>
int by_lanes(Kernel kernel, int width, const Value* n, int at, int count, std::uint8_t* flags) {
    if (kernel == nullptr) return at;
    for (; at + width <= count; at += width) spread_bits(kernel(n + at), width, flags + at);
    return at;
}

template <typename Value, typename Four, typename One>
void by_fours_then_ones(Four four, One one, const Value* n, int at, int count, std::uint8_t* flags) {
    for (; at + 4 <= count; at += 4) four(n + at, flags + at);
    for (; at < count; ++at) flags[at] = one(n[at]) ? 1 : 0;
}

}  // namespace

void kernel32(int method, const u32* n, int count, std::uint8_t* flags, const SpeedKernels& kernels) {
    int at = 0;
    switch (method) {
        case METHOD_THREE_ROUNDS:
            for (; at < count; ++at) flags[at] = three_bases32(n[at]) ? 1 : 0;
            return;
        case METHOD_ONE_ROUND:
            for (; at < count; ++at) flags[at] = round32_one(n[at]) ? 1 : 0;
            return;
        case METHOD_AVX512:
            at = by_lanes(kernels.round32_x64, 64, n, at, count, flags);
            [[fallthrough]];
        case METHOD_AVX2:
            at = by_lanes(kernels.round32_x32, 32, n, at, count, flags);
            [[fallthrough]];
        default:
            by_fours_then_ones(round32_four, round32_one, n, at, count, flags);
    }
}

void kernel64(int method, const u64* n, int count, std::uint8_t* flags, bool exact,
              const SpeedKernels& kernels) {
    int at = 0;
    if (exact || method == METHOD_THREE_ROUNDS) {
        for (; at < count; ++at) flags[at] = prime_test_u64(n[at]) ? 1 : 0;
        return;
    }
    switch (method) {
        case METHOD_ONE_ROUND:
            for (; at < count; ++at) flags[at] = round64_one(n[at]) ? 1 : 0;
            return;
        case METHOD_AVX512:
            at = by_lanes(kernels.round64_x32, 32, n, at, count, flags);
            [[fallthrough]];
        case METHOD_AVX2:
            at = by_lanes(kernels.round64_x16, 16, n, at, count, flags);
            [[fallthrough]];
        default:
            by_fours_then_ones(round64_four, round64_one, n, at, count, flags);
    }
}
