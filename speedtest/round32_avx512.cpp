// One base-2 strong round on 64 numbers below 2^31 at once with AVX-512F:
// four 512-bit registers of sixteen 32-bit lanes, stepped together. The
// lane arithmetic is that of round32_lanes.cpp (the reference), lane for
// lane; the instruction shapes follow round32_avx2.cpp, with mask registers
// for the comparisons and the conditional doubling.
//
// Contract: n[0..64) odd, 3 <= n < 2^31; bit i of the result is 1 when n[i]
// passes. Needs AVX-512F (the caller checks the processor).
#include <immintrin.h>

#include <bit>

#include "speedtest/round32.h"

// GCC 12 reports its own intrinsics' deliberately undefined operands once
// they are inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define AVX512_TARGET __attribute__((target("avx512f")))
#define AVX512_INLINE __attribute__((target("avx512f"), always_inline)) inline

namespace {

constexpr int REGS = 4;
constexpr __mmask16 ODD_LANES = 0xAAAA;

struct Lanes16 {
    __m512i n, n_odd, n_inv, one, minus_one, s, d;
};

AVX512_INLINE __m512i redc_square(__m512i x, const Lanes16& l) {
    const __m512i t_even = _mm512_mul_epu32(x, x);
    const __m512i x_odd = _mm512_srli_epi64(x, 32);
    const __m512i t_odd = _mm512_mul_epu32(x_odd, x_odd);
    const __m512i t_lo = _mm512_mask_blend_epi32(ODD_LANES, t_even, _mm512_slli_epi64(t_odd, 32));
    const __m512i t_hi = _mm512_mask_blend_epi32(ODD_LANES, _mm512_srli_epi64(t_even, 32), t_odd);
    const __m512i m = _mm512_mullo_epi32(t_lo, l.n_inv);
    const __m512i mn_even = _mm512_mul_epu32(m, l.n);
    const __m512i mn_odd = _mm512_mul_epu32(_mm512_srli_epi64(m, 32), l.n_odd);
    const __m512i mn_hi = _mm512_mask_blend_epi32(ODD_LANES, _mm512_srli_epi64(mn_even, 32), mn_odd);
    const __m512i r = _mm512_sub_epi32(t_hi, mn_hi);
    return _mm512_mask_add_epi32(r, _mm512_cmplt_epu32_mask(t_hi, mn_hi), r, l.n);
}

AVX512_INLINE __m512i floor_quotient(__m512i n) {
    const __m512d two32 = _mm512_set1_pd(4294967296.0);
    const __m512d lo = _mm512_div_pd(two32, _mm512_cvtepi32_pd(_mm512_castsi512_si256(n)));
    const __m512d hi = _mm512_div_pd(two32, _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(n, 1)));
    const __m256i q_lo = _mm512_cvttpd_epi32(lo);  // truncation is the floor of a positive value
    const __m256i q_hi = _mm512_cvttpd_epi32(hi);
    return _mm512_inserti64x4(_mm512_castsi256_si512(q_lo), q_hi, 1);
}

AVX512_INLINE Lanes16 setup(const u32* values) {
    Lanes16 l;
    l.n = _mm512_loadu_si512(values);
    l.n_odd = _mm512_srli_epi64(l.n, 32);
    const __m512i two = _mm512_set1_epi32(2);
    l.n_inv = l.n;
    for (int step = 0; step < 4; ++step)
        l.n_inv = _mm512_mullo_epi32(l.n_inv, _mm512_sub_epi32(two, _mm512_mullo_epi32(l.n, l.n_inv)));
    const __m512i n_minus_1 = _mm512_sub_epi32(l.n, _mm512_set1_epi32(1));
    const __m512i lowest = _mm512_and_si512(n_minus_1, _mm512_sub_epi32(_mm512_setzero_si512(), n_minus_1));
    const __m512i exponent = _mm512_srli_epi32(_mm512_castps_si512(_mm512_cvtepi32_ps(lowest)), 23);
    l.s = _mm512_sub_epi32(exponent, _mm512_set1_epi32(127));
    l.d = _mm512_srlv_epi32(n_minus_1, l.s);
    const __m512i q = floor_quotient(l.n);
    l.one = _mm512_sub_epi32(_mm512_setzero_si512(), _mm512_mullo_epi32(q, l.n));
    l.minus_one = _mm512_mullo_epi32(_mm512_add_epi32(q, _mm512_set1_epi32(1)), l.n);
    return l;
}

}  // namespace

AVX512_TARGET u64 round32_x64_avx512(const u32* n) {
    Lanes16 l[REGS];
    __m512i x[REGS];
    __mmask16 pass[REGS];
    __m512i all_n = _mm512_setzero_si512();
    __m512i all_s = _mm512_setzero_si512();
    for (int r = 0; r < REGS; ++r) {
        l[r] = setup(n + 16 * r);
        all_n = _mm512_or_si512(all_n, l[r].n);
        all_s = _mm512_max_epu32(all_s, l[r].s);
    }
    const int bits = 32 - std::countl_zero(static_cast<u32>(_mm512_reduce_or_epi32(all_n)));
    const int max_s = _mm512_reduce_max_epi32(all_s);
    for (int r = 0; r < REGS; ++r) x[r] = l[r].one;
    for (int j = bits - 2; j >= 0; --j) {
        const __m512i bit = _mm512_set1_epi32(1 << j);
        for (int r = 0; r < REGS; ++r) {
            const __m512i square = redc_square(x[r], l[r]);
            const __m512i twice = _mm512_add_epi32(square, square);
            const __m512i doubled = _mm512_min_epu32(twice, _mm512_sub_epi32(twice, l[r].n));
            x[r] = _mm512_mask_mov_epi32(square, _mm512_test_epi32_mask(l[r].d, bit), doubled);
        }
    }
    for (int r = 0; r < REGS; ++r)
        pass[r] = _mm512_cmpeq_epi32_mask(x[r], l[r].one) | _mm512_cmpeq_epi32_mask(x[r], l[r].minus_one);
    for (int i = 1; i < max_s; ++i) {
        const __m512i step = _mm512_set1_epi32(i);
        for (int r = 0; r < REGS; ++r) {
            x[r] = redc_square(x[r], l[r]);
            pass[r] |=
                _mm512_mask_cmpeq_epi32_mask(_mm512_cmpgt_epi32_mask(l[r].s, step), x[r], l[r].minus_one);
        }
    }
    u64 bits_out = 0;
    for (int r = 0; r < REGS; ++r) bits_out |= static_cast<u64>(pass[r]) << (16 * r);
    return bits_out;
}
