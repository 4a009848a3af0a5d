// One base-2 strong round on 32 numbers below 2^38 at once with AVX-512F:
// four 512-bit registers of eight double lanes, stepped together. The lane
// arithmetic is that of round64_lanes.cpp (the reference), lane for lane;
// the shapes follow round64_fma.cpp, with mask registers for the
// comparisons and the conditional doubling, and the bits of d tested in
// 64-bit integer lanes.
//
// Contract: n[0..32) odd, 3 <= n < 2^38; bit i of the result is 1 when n[i]
// passes. Needs AVX-512F (the caller checks the processor).
#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "speedtest/round64.h"

#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define AVX512_TARGET __attribute__((target("avx512f")))
#define AVX512_INLINE __attribute__((target("avx512f"), always_inline)) inline

namespace {

constexpr int REGS = 4;
constexpr int LANES = 32;

// Integer lanes below 2^52 as doubles without AVX-512DQ: the value's bits
// under the exponent of 2^52, less 2^52.
AVX512_INLINE __m512d to_double(__m512i v) {
    const __m512i two52_bits = _mm512_set1_epi64(0x4330000000000000ll);
    return _mm512_sub_pd(_mm512_castsi512_pd(_mm512_or_si512(v, two52_bits)),
                         _mm512_set1_pd(4503599627370496.0));
}

AVX512_INLINE __m512d square_mod(__m512d x, __m512d n, __m512d inv) {
    const __m512d s = _mm512_mul_pd(x, x);
    const __m512d e = _mm512_fmsub_pd(x, x, s);
    const __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(s, inv), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    __m512d r = _mm512_add_pd(_mm512_fnmadd_pd(q, n, s), e);
    r = _mm512_mask_add_pd(r, _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_LT_OQ), r, n);
    return _mm512_mask_sub_pd(r, _mm512_cmp_pd_mask(r, n, _CMP_GE_OQ), r, n);
}

}  // namespace

AVX512_TARGET u32 round64_x32_avx512(const u64* values) {
    alignas(64) u64 d_lane[LANES];
    alignas(64) double s_lane[LANES];
    u64 all_d = 0;
    int max_s = 0;
    for (int i = 0; i < LANES; ++i) {
        const int s = std::countr_zero(values[i] - 1);
        d_lane[i] = (values[i] - 1) >> s;
        s_lane[i] = s;
        max_s = std::max(max_s, s);
        all_d |= d_lane[i];
    }
    const __m512d one = _mm512_set1_pd(1.0);
    __m512d n[REGS], inv[REGS], minus_one[REGS], x[REGS];
    __m512i d[REGS];
    __mmask8 pass[REGS];
    for (int r = 0; r < REGS; ++r) {
        n[r] = to_double(_mm512_loadu_si512(values + 8 * r));
        inv[r] = _mm512_div_pd(one, n[r]);
        minus_one[r] = _mm512_sub_pd(n[r], one);
        d[r] = _mm512_load_si512(d_lane + 8 * r);
        x[r] = one;
    }
    for (int j = 63 - std::countl_zero(all_d); j >= 0; --j) {
        const __m512i bit = _mm512_set1_epi64(static_cast<long long>(u64{1} << j));
        for (int r = 0; r < REGS; ++r) {
            const __m512d square = square_mod(x[r], n[r], inv[r]);
            const __m512d t = _mm512_mask_add_pd(square, _mm512_test_epi64_mask(d[r], bit), square, square);
            x[r] = _mm512_mask_sub_pd(t, _mm512_cmp_pd_mask(t, n[r], _CMP_GE_OQ), t, n[r]);
        }
    }
    for (int r = 0; r < REGS; ++r)
        pass[r] =
            _mm512_cmp_pd_mask(x[r], one, _CMP_EQ_OQ) | _mm512_cmp_pd_mask(x[r], minus_one[r], _CMP_EQ_OQ);
    for (int i = 1; i < max_s; ++i) {
        const __m512d step = _mm512_set1_pd(i);
        for (int r = 0; r < REGS; ++r) {
            x[r] = square_mod(x[r], n[r], inv[r]);
            const __mmask8 live = _mm512_cmp_pd_mask(_mm512_load_pd(s_lane + 8 * r), step, _CMP_GT_OQ);
            pass[r] |= _mm512_mask_cmp_pd_mask(live, x[r], minus_one[r], _CMP_EQ_OQ);
        }
    }
    u32 out = 0;
    for (int r = 0; r < REGS; ++r) out |= static_cast<u32>(pass[r]) << (8 * r);
    return out;
}
