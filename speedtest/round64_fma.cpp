// One base-2 strong round on 16 numbers below 2^38 at once on the fused
// multiply-add units: four 256-bit registers of four double lanes, stepped
// together. The lane arithmetic is that of round64_lanes.cpp (the
// reference), lane for lane.
//
// Contract: n[0..16) odd, 3 <= n < 2^38; bit i of the result is 1 when n[i]
// passes. Needs AVX and FMA only (no AVX2 integer instructions, since some
// processors have FMA without AVX2); the caller checks the processor.
//
// The bits of the d values are transposed once per group in ordinary code
// (bit j of lane_bits[j] is set for lane i when d_i has bit j), and each step
// loads the doubling masks of its four lanes from a table of the sixteen
// nibbles; the doubling adds x only under the mask.
#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "speedtest/round64.h"

#define FMA_TARGET __attribute__((target("avx,fma")))
#define FMA_INLINE __attribute__((target("avx,fma"), always_inline)) inline

namespace {

constexpr int REGS = 4;
constexpr int LANES = 16;

struct alignas(32) NibbleMask {
    u64 lane[4];
};

constexpr NibbleMask nibble_mask(int nibble) {
    NibbleMask m{};
    for (int i = 0; i < 4; ++i) m.lane[i] = ((nibble >> i) & 1) != 0 ? ~u64{0} : 0;
    return m;
}

constexpr NibbleMask NIBBLE_MASKS[16] = {nibble_mask(0),  nibble_mask(1),  nibble_mask(2),  nibble_mask(3),
                                         nibble_mask(4),  nibble_mask(5),  nibble_mask(6),  nibble_mask(7),
                                         nibble_mask(8),  nibble_mask(9),  nibble_mask(10), nibble_mask(11),
                                         nibble_mask(12), nibble_mask(13), nibble_mask(14), nibble_mask(15)};

FMA_INLINE __m256d square_mod(__m256d x, __m256d n, __m256d inv) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d s = _mm256_mul_pd(x, x);
    const __m256d e = _mm256_fmsub_pd(x, x, s);
    const __m256d q = _mm256_round_pd(_mm256_mul_pd(s, inv), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_add_pd(_mm256_fnmadd_pd(q, n, s), e);
    r = _mm256_add_pd(r, _mm256_and_pd(n, _mm256_cmp_pd(r, zero, _CMP_LT_OQ)));
    return _mm256_sub_pd(r, _mm256_and_pd(n, _mm256_cmp_pd(r, n, _CMP_GE_OQ)));
}

FMA_INLINE __m256d load_mask(unsigned nibble) {
    return _mm256_load_pd(reinterpret_cast<const double*>(NIBBLE_MASKS[nibble & 15].lane));
}

}  // namespace

FMA_TARGET u32 round64_x16_fma(const u64* values) {
    alignas(32) double n_lane[LANES], s_lane[LANES];
    std::uint16_t lane_bits[64] = {};
    u64 all_d = 0;
    int max_s = 0;
    for (int i = 0; i < LANES; ++i) {
        const int s = std::countr_zero(values[i] - 1);
        const u64 d = (values[i] - 1) >> s;
        n_lane[i] = static_cast<double>(values[i]);
        s_lane[i] = s;
        max_s = std::max(max_s, s);
        all_d |= d;
        for (u64 rest = d; rest != 0; rest &= rest - 1) lane_bits[std::countr_zero(rest)] |= 1u << i;
    }
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d n[REGS], inv[REGS], minus_one[REGS], x[REGS], pass[REGS];
    for (int r = 0; r < REGS; ++r) {
        n[r] = _mm256_load_pd(n_lane + 4 * r);
        inv[r] = _mm256_div_pd(one, n[r]);
        minus_one[r] = _mm256_sub_pd(n[r], one);
        x[r] = one;
    }
    for (int j = 63 - std::countl_zero(all_d); j >= 0; --j) {
        const unsigned bits = lane_bits[j];
        for (int r = 0; r < REGS; ++r) {
            const __m256d square = square_mod(x[r], n[r], inv[r]);
            const __m256d t = _mm256_add_pd(square, _mm256_and_pd(square, load_mask(bits >> (4 * r))));
            x[r] = _mm256_sub_pd(t, _mm256_and_pd(n[r], _mm256_cmp_pd(t, n[r], _CMP_GE_OQ)));
        }
    }
    for (int r = 0; r < REGS; ++r)
        pass[r] =
            _mm256_or_pd(_mm256_cmp_pd(x[r], one, _CMP_EQ_OQ), _mm256_cmp_pd(x[r], minus_one[r], _CMP_EQ_OQ));
    for (int i = 1; i < max_s; ++i) {
        const __m256d step = _mm256_set1_pd(i);
        for (int r = 0; r < REGS; ++r) {
            x[r] = square_mod(x[r], n[r], inv[r]);
            const __m256d s = _mm256_load_pd(s_lane + 4 * r);
            const __m256d reached = _mm256_and_pd(_mm256_cmp_pd(x[r], minus_one[r], _CMP_EQ_OQ),
                                                  _mm256_cmp_pd(s, step, _CMP_GT_OQ));
            pass[r] = _mm256_or_pd(pass[r], reached);
        }
    }
    u32 out = 0;
    for (int r = 0; r < REGS; ++r) out |= static_cast<u32>(_mm256_movemask_pd(pass[r])) << (4 * r);
    return out;
}
