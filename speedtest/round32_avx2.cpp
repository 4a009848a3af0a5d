// One base-2 strong round on 32 numbers below 2^31 at once with AVX2: four
// 256-bit registers of eight 32-bit lanes, stepped together so that four
// independent product chains hide the multiplier's latency. The lane
// arithmetic is that of round32_lanes.cpp (the reference), lane for lane.
//
// Contract: n[0..32) odd, 3 <= n < 2^31; bit i of the result is 1 when n[i]
// passes. Needs AVX2 (the caller checks the processor).
//
// Montgomery reduction of x*x with the 32x32->64 lane multiplies: the even
// lanes multiply in place, the odd lanes after a 32-bit shift; the low and
// high halves are blended back into eight lanes. s comes from the exponent
// of the lowest set bit of n - 1 converted to single precision; q =
// floor(2^32 / n) from a double-precision division. The conditional doubling
// selects by the sign bit of d shifted so that the bit of this step is on top.
#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "speedtest/round32.h"

#define AVX2_TARGET __attribute__((target("avx2")))
#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {

constexpr int REGS = 4;

struct Lanes8 {
    __m256i n, n_odd, n_inv, one, minus_one, s, d;
};

AVX2_INLINE __m256i redc_square(__m256i x, const Lanes8& l) {
    const __m256i t_even = _mm256_mul_epu32(x, x);
    const __m256i x_odd = _mm256_srli_epi64(x, 32);
    const __m256i t_odd = _mm256_mul_epu32(x_odd, x_odd);
    const __m256i t_lo = _mm256_blend_epi32(t_even, _mm256_slli_epi64(t_odd, 32), 0xAA);
    const __m256i t_hi = _mm256_blend_epi32(_mm256_srli_epi64(t_even, 32), t_odd, 0xAA);
    const __m256i m = _mm256_mullo_epi32(t_lo, l.n_inv);
    const __m256i mn_even = _mm256_mul_epu32(m, l.n);
    const __m256i mn_odd = _mm256_mul_epu32(_mm256_srli_epi64(m, 32), l.n_odd);
    const __m256i mn_hi = _mm256_blend_epi32(_mm256_srli_epi64(mn_even, 32), mn_odd, 0xAA);
    const __m256i r = _mm256_sub_epi32(t_hi, mn_hi);
    const __m256i borrow = _mm256_cmpgt_epi32(mn_hi, t_hi);  // both below n < 2^31
    return _mm256_add_epi32(r, _mm256_and_si256(borrow, l.n));
}

AVX2_INLINE __m256i floor_quotient(__m256i n) {
    const __m256d two32 = _mm256_set1_pd(4294967296.0);
    const __m256d lo = _mm256_div_pd(two32, _mm256_cvtepi32_pd(_mm256_castsi256_si128(n)));
    const __m256d hi = _mm256_div_pd(two32, _mm256_cvtepi32_pd(_mm256_extracti128_si256(n, 1)));
    const __m128i q_lo = _mm256_cvttpd_epi32(lo);  // truncation is the floor of a positive value
    const __m128i q_hi = _mm256_cvttpd_epi32(hi);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(q_lo), q_hi, 1);
}

AVX2_INLINE Lanes8 setup(const u32* values) {
    Lanes8 l;
    l.n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
    l.n_odd = _mm256_srli_epi64(l.n, 32);
    const __m256i two = _mm256_set1_epi32(2);
    l.n_inv = l.n;
    for (int step = 0; step < 4; ++step)
        l.n_inv = _mm256_mullo_epi32(l.n_inv, _mm256_sub_epi32(two, _mm256_mullo_epi32(l.n, l.n_inv)));
    const __m256i n_minus_1 = _mm256_sub_epi32(l.n, _mm256_set1_epi32(1));
    const __m256i lowest = _mm256_and_si256(n_minus_1, _mm256_sub_epi32(_mm256_setzero_si256(), n_minus_1));
    const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(lowest)), 23);
    l.s = _mm256_sub_epi32(exponent, _mm256_set1_epi32(127));
    l.d = _mm256_srlv_epi32(n_minus_1, l.s);
    const __m256i q = floor_quotient(l.n);
    l.one = _mm256_sub_epi32(_mm256_setzero_si256(), _mm256_mullo_epi32(q, l.n));
    l.minus_one = _mm256_mullo_epi32(_mm256_add_epi32(q, _mm256_set1_epi32(1)), l.n);
    return l;
}

AVX2_INLINE u32 horizontal_or(__m256i v) {
    __m128i x = _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_or_si128(x, _mm_shuffle_epi32(x, 0x4E));
    x = _mm_or_si128(x, _mm_shuffle_epi32(x, 0xB1));
    return static_cast<u32>(_mm_cvtsi128_si32(x));
}

AVX2_INLINE u32 horizontal_max(__m256i v) {
    __m128i x = _mm_max_epu32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_max_epu32(x, _mm_shuffle_epi32(x, 0x4E));
    x = _mm_max_epu32(x, _mm_shuffle_epi32(x, 0xB1));
    return static_cast<u32>(_mm_cvtsi128_si32(x));
}

AVX2_INLINE u32 pass_bits(__m256i pass) {
    return static_cast<u32>(_mm256_movemask_ps(_mm256_castsi256_ps(pass)));
}

}  // namespace

AVX2_TARGET u32 round32_x32_avx2(const u32* n) {
    Lanes8 l[REGS];
    __m256i x[REGS], d_top[REGS], pass[REGS];
    __m256i all_n = _mm256_setzero_si256();
    __m256i all_s = _mm256_setzero_si256();
    for (int r = 0; r < REGS; ++r) {
        l[r] = setup(n + 8 * r);
        all_n = _mm256_or_si256(all_n, l[r].n);
        all_s = _mm256_max_epu32(all_s, l[r].s);
    }
    const int bits = 32 - std::countl_zero(horizontal_or(all_n));
    const int max_s = static_cast<int>(horizontal_max(all_s));
    // Bit bits - 2 of d moves to the sign bit, the bit blendv reads.
    const __m128i to_top = _mm_cvtsi32_si128(33 - bits);
    for (int r = 0; r < REGS; ++r) {
        x[r] = l[r].one;
        d_top[r] = _mm256_sll_epi32(l[r].d, to_top);
    }
    for (int j = bits - 2; j >= 0; --j) {
        for (int r = 0; r < REGS; ++r) {
            const __m256i square = redc_square(x[r], l[r]);
            const __m256i twice = _mm256_add_epi32(square, square);
            const __m256i doubled = _mm256_min_epu32(twice, _mm256_sub_epi32(twice, l[r].n));
            x[r] = _mm256_castps_si256(_mm256_blendv_ps(
                _mm256_castsi256_ps(square), _mm256_castsi256_ps(doubled), _mm256_castsi256_ps(d_top[r])));
            d_top[r] = _mm256_slli_epi32(d_top[r], 1);
        }
    }
    for (int r = 0; r < REGS; ++r)
        pass[r] =
            _mm256_or_si256(_mm256_cmpeq_epi32(x[r], l[r].one), _mm256_cmpeq_epi32(x[r], l[r].minus_one));
    for (int i = 1; i < max_s; ++i) {
        const __m256i step = _mm256_set1_epi32(i);
        for (int r = 0; r < REGS; ++r) {
            x[r] = redc_square(x[r], l[r]);
            const __m256i reached = _mm256_cmpeq_epi32(x[r], l[r].minus_one);
            pass[r] = _mm256_or_si256(pass[r], _mm256_and_si256(reached, _mm256_cmpgt_epi32(l[r].s, step)));
        }
    }
    u32 bits_out = 0;
    for (int r = 0; r < REGS; ++r) bits_out |= pass_bits(pass[r]) << (8 * r);
    return bits_out;
}
