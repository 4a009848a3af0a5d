// One base-2 strong round (Miller 1976, Rabin 1980) on numbers below 2^31,
// one at a time and four interleaved, and the three-base round of method 1.
//
// Contract: every n is odd with 3 <= n < 2^31 (three_bases32 also takes the
// values below 64 and even values). Arithmetic is Montgomery's with R = 2^32
// (core/mont.h redc32); n - 1 = d * 2^s with d odd.
//
// The base-2 round forms 2^d left to right: starting from 2 (in Montgomery
// form), each lower bit of d squares, and a 1 bit doubles, which is an
// addition and not a product. Four numbers interleaved step together over
// the bits of the OR of their d values, each doubling only where its own d
// has a 1 bit: the four independent product chains hide the multiplier's
// latency.
#include "speedtest/round32.h"

#include <bit>

#include "core/mont.h"
#include "core/prime_u64.h"

namespace {

// x * 2^bit mod n for a bit of 0 or 1, without a jump: the bits of d are as
// good as random, and a mispredicted jump costs more than the whole step.
inline u32 times_two_to(u32 x, u32 bit, u32 n) {
    const u32 y = x + (x & (0u - bit));  // x < n < 2^31: no overflow
    return y - (n & (0u - static_cast<u32>(y >= n)));
}

// The squarings after 2^d: a pass at n - 1; 1 (or running out) fails.
inline bool finish_round(u32 x, u32 n, u32 n_inv, u32 one, int s) {
    const u32 minus_one = n - one;
    if (x == one || x == minus_one) return true;
    for (int r = 1; r < s; ++r) {
        x = mont32_mul(n, n_inv, x, x);
        if (x == minus_one) return true;
        if (x == one) return false;
    }
    return false;
}

}  // namespace

bool round32_one(u32 n) {
    const u32 n_inv = inverse_u32(n);
    const u32 one = mont32_one(n);
    const int s = std::countr_zero(n - 1);
    const u32 d = (n - 1) >> s;
    u32 x = times_two_to(one, 1, n);
    for (int bit = 30 - std::countl_zero(d); bit >= 0; --bit)
        x = times_two_to(mont32_mul(n, n_inv, x, x), (d >> bit) & 1, n);
    return finish_round(x, n, n_inv, one, s);
}

// GCC would turn the four chains into one chain of SSE2 steps (which lack a
// 32-bit multiply), several times longer than the four scalar chains side
// by side; the interleaving is the point, so the loop stays scalar.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void round32_four(const u32* n, std::uint8_t* pass) {
    u32 n_inv[4], one[4], d[4], x[4];
    int s[4];
    u32 all_d = 0;
    for (int i = 0; i < 4; ++i) {
        n_inv[i] = inverse_u32(n[i]);
        one[i] = mont32_one(n[i]);
        s[i] = std::countr_zero(n[i] - 1);
        d[i] = (n[i] - 1) >> s[i];
        x[i] = one[i];
        all_d |= d[i];
    }
    for (int bit = 31 - std::countl_zero(all_d); bit >= 0; --bit) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            x[i] = times_two_to(mont32_mul(n[i], n_inv[i], x[i], x[i]), (d[i] >> bit) & 1, n[i]);
        }
    }
    for (int i = 0; i < 4; ++i) pass[i] = finish_round(x[i], n[i], n_inv[i], one[i], s[i]) ? 1 : 0;
}

bool three_bases32(u32 n) {
    if (n < 64) return ((PRIMES_BELOW_64 >> n) & 1) != 0;
    if ((n & 1) == 0) return false;
    const u32 n_inv = inverse_u32(n);
    const u32 one = mont32_one(n);
    const u32 r2 = static_cast<u32>(static_cast<u64>(one) * one % n);
    const int s = std::countr_zero(n - 1);
    const u32 d = (n - 1) >> s;
    // Right to left: the three powers share the bits of d.
    u32 base[3] = {redc32(n, n_inv, u64{2} * r2), redc32(n, n_inv, u64{7} * r2),
                   redc32(n, n_inv, u64{61} * r2)};
    u32 acc[3] = {one, one, one};
    for (u32 e = d;;) {
        // A 0 bit multiplies by one (R mod n) rather than jumping around the product.
        const u32 take = 0u - (e & 1);
        for (int k = 0; k < 3; ++k) acc[k] = mont32_mul(n, n_inv, acc[k], (base[k] & take) | (one & ~take));
        e >>= 1;
        if (e == 0) break;
        for (int k = 0; k < 3; ++k) base[k] = mont32_mul(n, n_inv, base[k], base[k]);
    }
    for (int k = 0; k < 3; ++k)
        if (!finish_round(acc[k], n, n_inv, one, s)) return false;
    return true;
}
