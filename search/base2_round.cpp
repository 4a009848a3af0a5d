// search_base2_round: the base-2 round of a search candidate, which is a new
// modulus every time.
//
// Where the IFMA path takes the round (16 limbs and more, on a processor
// with AVX-512 IFMA), it reads only the modulus from the MontContext, so the
// 64-bit context's R mod n and R^2 mod n (128 * len modular doublings, a
// sixth of the round's time at 4,096 bits) are built only when the IFMA path
// declines and the 64-bit round runs. Both paths give the same answer.
#include "search/base2_round.h"

#include "core/ifma.h"
#include "core/miller_rabin.h"
#include "core/miller_rabin_ifma.h"
#include "core/mont.h"

bool search_base2_round(const BigNum& n, const CancelFlag* cancel) {
    const SplitOdd split = bn_split_odd(n);
    MontContext ctx;
    if (n.len >= IFMA_MIN_LIMBS && ifma_active()) {
        ctx.len = n.len;
        for (int i = 0; i < n.len; ++i) ctx.n[i] = n.limb[i];
        const int result = ifma_mr_base2(ctx, split.d, split.s, cancel);
        if (result != IFMA_ROUND_UNAVAILABLE) return result == IFMA_ROUND_PASSED;
    }
    mont_init(ctx, n);
    return mr_base2(ctx, split.d, split.s, cancel);
}
