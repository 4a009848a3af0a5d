// Almost-Montgomery multiplication on 52-bit limbs with AVX-512 IFMA, one
// fully unrolled kernel per size (16, 24, ..., 80 limbs), chosen through
// ifma_kernel_table by kernel_index = limbs52 / 8.
//
// Contract: a and b hold limbs52 normalised 52-bit limbs with values below
// 2n, where R = 2^(52*limbs52) > 4n. out receives a*b*R^-1 mod n, below 2n,
// in normalised limbs; the return value is the carry out of the top limb
// (zero for valid inputs). out may alias a or b.
//
// Algorithm: operand scanning over the limbs of b. The operand a and the
// modulus live in limbs52/8 vector registers each, and the accumulator S in
// as many. For each limb b_i: m := (S_0 + a_0*b_i) * n' mod 2^52; every lane
// gains the low 52 bits of a_j*b_i and n_j*m; the accumulator moves down one
// lane (lane 0 is now a multiple of 2^52 and only its carry survives); every
// lane gains the high 52 bits of a_j*b_i and n_j*m. Lanes are not
// normalised inside the loop: they stay below 2^61.
//
// Why lane 0 is kept in a scalar register as well: the next m depends on
// the new lane 0, and reading it back from the vector unit would put two
// multiply-adds, a shift and a transfer on the serial path of every limb.
// The scalar side therefore recomputes the new lane 0 from the old lane 1
// (read one step ahead) and the products of a_0, a_1, n_0, n_1 that land
// there; the vector lane 0 is left stale and replaced at the end.
#include "core/ifma.h"

#include <immintrin.h>

// GCC 12 reports its own intrinsics' deliberately undefined operands
// (__Y = __Y in avx512fintrin.h) once they are inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define IFMA_TARGET __attribute__((target("avx512f,avx512ifma")))

namespace {

template <int N>
IFMA_TARGET u64 ifma_mul_kernel(const IfmaContext& ctx, u64* out, const u64* a, const u64* b) {
    constexpr int V = N / 8;
    __m512i va[V], vn[V], acc[V];
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) {
        va[k] = _mm512_loadu_si512(a + 8 * k);
        vn[k] = _mm512_loadu_si512(ctx.n + 8 * k);
        acc[k] = _mm512_setzero_si512();
    }
    const __m512i zero = _mm512_setzero_si512();
    const u64 a0 = a[0];
    const u64 a1 = a[1];
    const u64 n0_shifted = ctx.n[0] << 12;  // high 64 bits of (n0 << 12) * m are (n0 * m) >> 52
    const u64 a0_shifted = a0 << 12;
    const u64 n1 = ctx.n[1];
    const u64 n_prime = ctx.n_prime52;
    u64 lane0 = 0;  // true value of accumulator lane 0

    for (int i = 0; i < N; ++i) {
        const u64 bi = b[i];
        const __m512i vb = _mm512_set1_epi64(static_cast<long long>(bi));
        const u64 x = lane0 + ((a0 * bi) & IFMA_MASK52);
        const u64 m = (x * n_prime) & IFMA_MASK52;
        // x + lo52(n0*m) is a multiple of 2^52, so its carry is known from x alone.
        const u64 carry = (x >> 52) + ((x & IFMA_MASK52) != 0);
        const __m512i vm = _mm512_set1_epi64(static_cast<long long>(m));
        const u64 lane1 = static_cast<u64>(_mm_extract_epi64(_mm512_castsi512_si128(acc[0]), 1));
        const u64 ab_hi = static_cast<u64>(mul_64x64(a0_shifted, bi) >> 64);
        const u64 nm_hi = static_cast<u64>(mul_64x64(n0_shifted, m) >> 64);
        lane0 = lane1 + ((a1 * bi) & IFMA_MASK52) + ab_hi + carry + ((n1 * m) & IFMA_MASK52) + nm_hi;

        __m512i lo[V], hi[V];
#pragma GCC unroll 16
        for (int k = 0; k < V; ++k) {
            lo[k] = _mm512_madd52lo_epu64(acc[k], va[k], vb);
            lo[k] = _mm512_madd52lo_epu64(lo[k], vn[k], vm);
            hi[k] = _mm512_madd52hi_epu64(zero, va[k], vb);
            hi[k] = _mm512_madd52hi_epu64(hi[k], vn[k], vm);
        }
#pragma GCC unroll 16
        for (int k = 0; k < V - 1; ++k) {
            acc[k] = _mm512_add_epi64(_mm512_alignr_epi64(lo[k + 1], lo[k], 1), hi[k]);
        }
        acc[V - 1] = _mm512_add_epi64(_mm512_maskz_alignr_epi64(0x7F, lo[V - 1], lo[V - 1], 1), hi[V - 1]);
    }

    u64 lanes[N];
#pragma GCC unroll 16
    for (int k = 0; k < V; ++k) _mm512_storeu_si512(lanes + 8 * k, acc[k]);
    lanes[0] = lane0;
    u64 carry = 0;
    for (int j = 0; j < N; ++j) {
        const u64 v = lanes[j] + carry;
        out[j] = v & IFMA_MASK52;
        carry = v >> 52;
    }
    return carry;
}

}  // namespace

const IfmaKernel ifma_kernel_table[IFMA_KERNEL_COUNT] = {
    nullptr,
    nullptr,
    ifma_mul_kernel<16>,
    ifma_mul_kernel<24>,
    ifma_mul_kernel<32>,
    ifma_mul_kernel<40>,
    ifma_mul_kernel<48>,
    ifma_mul_kernel<56>,
    ifma_mul_kernel<64>,
    ifma_mul_kernel<72>,
    ifma_mul_kernel<80>,
};
