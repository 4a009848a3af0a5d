// Baillie-PSW on the sieve's survivors: a base-2 strong round, then the
// strong Lucas test with Selfridge's parameters (lucas_strong_u64); no
// composite below 2^64 passes both (Feitsma's list of base-2 pseudoprimes,
// checked by Gilchrist), so the answer is exact, as prime_test_u64's is.
//
// A lone base-2 round is a chain of dependent Montgomery squarings, bound
// by the multiplier's latency; four rounds run side by side (four
// independent chains in one loop) keep it busy, which measured about three
// times faster per number. Most survivors are prime and go on to the Lucas
// test, which already has three independent products per step.
#include "ranges/survivor_test.h"

#include <algorithm>
#include <bit>

#include "core/mont.h"
#include "core/prime_u64.h"

namespace {

constexpr int LANES = 4;

struct Lane {
    u64 n, n_inv, one, minus_one, d;
    int s;
};

Lane make_lane(u64 n) {
    Lane l;
    l.n = n;
    l.n_inv = inverse_u64(n);
    l.one = mont64_one(n);
    l.minus_one = n - l.one;
    l.s = std::countr_zero(n - 1);
    l.d = (n - 1) >> l.s;
    return l;
}

// 2x mod n for x < n.
inline u64 double_mod(u64 x, u64 n) {
    const u64 y = x << 1;
    return (x >> 63) != 0 || y >= n ? y - n : y;
}

// After x = 2^d: whether the rest of the strong test passes.
bool finish_round(const Lane& l, u64 x) {
    if (x == l.one || x == l.minus_one) return true;
    for (int r = 1; r < l.s; ++r) {
        x = mont64_mul(l.n, l.n_inv, x, x);
        if (x == l.minus_one) return true;
        if (x == l.one) return false;
    }
    return false;
}

// Base-2 rounds of LANES numbers; 2^d by squaring and doubling from the top
// bit down (a lane with a shorter d squares its 1 until its bits begin).
void base2_rounds(const Lane* lane, bool* passed) {
    u64 x[LANES];
    u64 top = 0;
    for (int i = 0; i < LANES; ++i) {
        x[i] = lane[i].one;
        top |= lane[i].d;
    }
    for (int bit = 63 - std::countl_zero(top); bit >= 0; --bit) {
        for (int i = 0; i < LANES; ++i) {
            x[i] = mont64_mul(lane[i].n, lane[i].n_inv, x[i], x[i]);
            if (((lane[i].d >> bit) & 1) != 0) x[i] = double_mod(x[i], lane[i].n);
        }
    }
    for (int i = 0; i < LANES; ++i) passed[i] = finish_round(lane[i], x[i]);
}

}  // namespace

void test_survivors_u64(const u64* n, int count, bool* prime) {
    for (int start = 0; start < count; start += LANES) {
        const int k = std::min(LANES, count - start);
        Lane lane[LANES];
        for (int i = 0; i < LANES; ++i) lane[i] = make_lane(n[start + (i < k ? i : 0)]);
        bool passed[LANES];
        base2_rounds(lane, passed);
        for (int i = 0; i < k; ++i) prime[start + i] = passed[i] && lucas_strong_u64(n[start + i]);
    }
}
