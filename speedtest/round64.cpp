// One base-2 strong round on 64-bit numbers (Miller 1976, Rabin 1980), one
// at a time and four interleaved, in Montgomery arithmetic with R = 2^64
// (core/mont.h redc64).
//
// Contract: every n is odd with 3 <= n < 2^64; n - 1 = d * 2^s, d odd.
//
// As below 2^31: 2^d left to right from 2 in Montgomery form, squaring for
// each lower bit of d and doubling (an addition) for each 1 bit; four numbers
// step together over the bits of the OR of their d values, so that four
// independent product chains hide the multiplier's latency.
#include "speedtest/round64.h"

#include <bit>

#include "core/mont.h"

namespace {

// x * 2^bit mod n for a bit of 0 or 1, without a jump (the bits of d are as
// good as random); the carry out of the sum counts for n >= 2^63.
inline u64 times_two_to(u64 x, u64 bit, u64 n) {
    u64 y = 0;
    const bool carry = __builtin_add_overflow(x, x & (0 - bit), &y);
    return y - (n & (0 - static_cast<u64>(carry || y >= n)));
}

inline bool finish_round(u64 x, u64 n, u64 n_inv, u64 one, int s) {
    const u64 minus_one = n - one;
    if (x == one || x == minus_one) return true;
    for (int r = 1; r < s; ++r) {
        x = mont64_mul(n, n_inv, x, x);
        if (x == minus_one) return true;
        if (x == one) return false;
    }
    return false;
}

}  // namespace

bool round64_one(u64 n) {
    const u64 n_inv = inverse_u64(n);
    const u64 one = mont64_one(n);
    const int s = std::countr_zero(n - 1);
    const u64 d = (n - 1) >> s;
    u64 x = times_two_to(one, 1, n);
    for (int bit = 62 - std::countl_zero(d); bit >= 0; --bit) {
        x = times_two_to(mont64_mul(n, n_inv, x, x), (d >> bit) & 1, n);
    }
    return finish_round(x, n, n_inv, one, s);
}

void round64_four(const u64* n, std::uint8_t* pass) {
    u64 n_inv[4], one[4], d[4], x[4];
    int s[4];
    u64 all_d = 0;
    for (int i = 0; i < 4; ++i) {
        n_inv[i] = inverse_u64(n[i]);
        one[i] = mont64_one(n[i]);
        s[i] = std::countr_zero(n[i] - 1);
        d[i] = (n[i] - 1) >> s[i];
        x[i] = one[i];
        all_d |= d[i];
    }
    for (int bit = 63 - std::countl_zero(all_d); bit >= 0; --bit) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            x[i] = times_two_to(mont64_mul(n[i], n_inv[i], x[i], x[i]), (d[i] >> bit) & 1, n[i]);
        }
    }
    for (int i = 0; i < 4; ++i) pass[i] = finish_round(x[i], n[i], n_inv[i], one[i], s[i]) ? 1 : 0;
}
