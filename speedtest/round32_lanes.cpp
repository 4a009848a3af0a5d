// The lane arithmetic of the vector base-2 rounds below 2^31, in ordinary
// code: 32 or 64 numbers, each as one lane. These are the references of
// round32_avx2.cpp and round32_avx512.cpp, which must agree bit for bit.
//
// Contract: n[0..LANES) odd, 3 <= n < 2^31. Bit i of the result is 1 when
// n[i] passes one base-2 strong round.
//
// Per lane: n^-1 mod 2^32 by four Newton steps; s = the lowest set bit of
// n - 1 and d = (n - 1) >> s; q = floor(2^32 / n) in double precision
// (exact: 2^32 / n is at least 1/n away from an integer, far more than the
// rounding error), one = 2^32 - q*n and n - one = (q + 1)*n - 2^32, both
// modulo 2^32. x starts at one and steps over the bits L - 2 .. 0, where L
// is the bit length of the largest n (every d is below 2^(L-1)): a
// Montgomery squaring, then, where the lane's bit is 1, the smaller
// (unsigned) of 2x and 2x - n. Then pass = (x = one or x = n - one), and
// each further squaring i < s may reach n - one.
#include <algorithm>
#include <bit>

#include "core/mont.h"
#include "speedtest/round32.h"

namespace {

struct Lane {
    u32 n, n_inv, one, minus_one, d;
    int s;
};

Lane lane_setup(u32 n) {
    Lane l;
    l.n = n;
    l.n_inv = n;
    for (int step = 0; step < 4; ++step) l.n_inv *= 2 - n * l.n_inv;
    l.s = std::countr_zero(n - 1);
    l.d = (n - 1) >> l.s;
    const u32 q = static_cast<u32>(4294967296.0 / static_cast<double>(n));
    l.one = 0u - q * n;
    l.minus_one = (q + 1) * n;
    return l;
}

template <int LANES>
u64 lanes_round(const u32* n) {
    Lane lane[LANES];
    u32 x[LANES];
    u32 all_n = 0;
    int max_s = 0;
    for (int i = 0; i < LANES; ++i) {
        lane[i] = lane_setup(n[i]);
        x[i] = lane[i].one;
        all_n |= n[i];
        max_s = std::max(max_s, lane[i].s);
    }
    const int bits = 32 - std::countl_zero(all_n);
    for (int j = bits - 2; j >= 0; --j) {
        for (int i = 0; i < LANES; ++i) {
            const Lane& l = lane[i];
            x[i] = redc32(l.n, l.n_inv, static_cast<u64>(x[i]) * x[i]);
            if (((l.d >> j) & 1) != 0) x[i] = std::min(x[i] + x[i], x[i] + x[i] - l.n);
        }
    }
    u64 pass = 0;
    for (int i = 0; i < LANES; ++i)
        if (x[i] == lane[i].one || x[i] == lane[i].minus_one) pass |= u64{1} << i;
    for (int r = 1; r < max_s; ++r) {
        for (int i = 0; i < LANES; ++i) {
            const Lane& l = lane[i];
            x[i] = redc32(l.n, l.n_inv, static_cast<u64>(x[i]) * x[i]);
            if (r < l.s && x[i] == l.minus_one) pass |= u64{1} << i;
        }
    }
    return pass;
}

}  // namespace

u32 round32_x32(const u32* n) {
    return static_cast<u32>(lanes_round<32>(n));
}

u64 round32_x64(const u32* n) {
    return lanes_round<64>(n);
}
