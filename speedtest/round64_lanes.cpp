// The floating-point lane arithmetic of the vector base-2 rounds below 2^38,
// in ordinary code: 16 or 32 numbers, each as one lane. These are the
// references of round64_fma.cpp and round64_avx512.cpp, which must agree
// bit for bit.
//
// Contract: n[0..LANES) odd, 3 <= n < 2^38. Bit i of the result is 1 when
// n[i] passes one base-2 strong round.
//
// Residues are held as doubles, not in Montgomery form, which is exact
// because x < n < 2^38 keeps x^2 below 2^76. inv = 1/n; x starts at 1 and
// steps over the bits of the OR of all d values, top down: square-mod, then
// double-mod where the lane's bit is 1. Square-mod: s = x*x rounded; e =
// fma(x, x, -s) is the exact rounding error; q = floor(s * inv) is within
// one of x^2 / n; r = fma(-q, n, s) + e is exact (an integer below 2^40);
// then one correction by n either way. Double-mod: t = 2x, less n when t >= n.
// Then pass = (x = 1 or x = n - 1), and each further square-mod i < s may
// reach n - 1.
#include <algorithm>
#include <bit>
#include <cmath>

#include "speedtest/round64.h"

namespace {

inline double square_mod(double x, double n, double inv) {
    const double s = x * x;
    const double e = std::fma(x, x, -s);
    const double q = std::floor(s * inv);
    double r = std::fma(-q, n, s) + e;
    if (r < 0) r += n;
    if (r >= n) r -= n;
    return r;
}

template <int LANES>
u32 lanes_round(const u64* values) {
    double n[LANES], inv[LANES], x[LANES];
    u64 d[LANES];
    int s[LANES];
    u64 all_d = 0;
    int max_s = 0;
    for (int i = 0; i < LANES; ++i) {
        n[i] = static_cast<double>(values[i]);
        inv[i] = 1.0 / n[i];
        s[i] = std::countr_zero(values[i] - 1);
        d[i] = (values[i] - 1) >> s[i];
        x[i] = 1.0;
        all_d |= d[i];
        max_s = std::max(max_s, s[i]);
    }
    for (int j = 63 - std::countl_zero(all_d); j >= 0; --j) {
        for (int i = 0; i < LANES; ++i) {
            x[i] = square_mod(x[i], n[i], inv[i]);
            if (((d[i] >> j) & 1) != 0) {
                const double t = x[i] + x[i];
                x[i] = t >= n[i] ? t - n[i] : t;
            }
        }
    }
    u32 pass = 0;
    for (int i = 0; i < LANES; ++i)
        if (x[i] == 1.0 || x[i] == n[i] - 1.0) pass |= u32{1} << i;
    for (int r = 1; r < max_s; ++r) {
        for (int i = 0; i < LANES; ++i) {
            x[i] = square_mod(x[i], n[i], inv[i]);
            if (s[i] > r && x[i] == n[i] - 1.0) pass |= u32{1} << i;
        }
    }
    return pass;
}

}  // namespace

u32 round64_x16(const u64* n) {
    return lanes_round<16>(n);
}

u32 round64_x32(const u64* n) {
    return lanes_round<32>(n);
}
