// The IFMA Miller-Rabin rounds (52-bit limbs, AVX-512 IFMA kernels).
//
// Not built yet: every round answers IFMA_ROUND_UNAVAILABLE, so all rounds run
// on the 64-bit Montgomery arithmetic. The IFMA implementation replaces these
// bodies: resolve ifma_use from ifma_capability, fetch the thread's
// IfmaContext for the modulus, and run the round on it with the same
// comparisons against one and minus_one (after ifma_reduce), looking at the
// CancelFlag before every squaring.
#include "core/miller_rabin_ifma.h"

int ifma_mr_base2(const MontContext&, const BigNum&, int, const CancelFlag*) {
    return IFMA_ROUND_UNAVAILABLE;
}

int ifma_mr_round(const MontContext&, const BigNum&, const BigNum&, int, const CancelFlag*) {
    return IFMA_ROUND_UNAVAILABLE;
}
