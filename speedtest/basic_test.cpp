// Method 0: one number at a time, no sieve.
//   n < 64:                 the mask of the primes below 64;
//   trial division by 2..61 (core no_small_factor_u64); up to 4,488
//                           (below 67^2) that is the answer;
//   n <= 4,759,123,140:     strong rounds to the bases 2, 7 and 61 (Jaeschke,
//                           "On strong pseudoprimes to several bases",
//                           Math. Comp. 61, 1993);
//   n <= 1,122,004,669,632: the bases 2, 13, 23 and 1,662,803 (same source);
//   above:                  the exact 64-bit test of core/prime_u64.
// Each round forms base^d right to left in 64-bit Montgomery arithmetic
// (core/mr_u64.h); a base that is 0 mod n is skipped.
#include "speedtest/basic_test.h"

#include <bit>

#include "core/mr_u64.h"
#include "core/prime_u64.h"

namespace {

constexpr u64 TRIAL_DIVISION_BOUND = 4488;
constexpr u64 THREE_BASE_BOUND = 4759123140ull;

template <std::size_t N>
bool rounds_pass(u64 n, const u64 (&bases)[N]) {
    const Mont64 m = mont64_context(n);
    const int s = std::countr_zero(n - 1);
    const u64 d = (n - 1) >> s;
    for (u64 base : bases)
        if (!mr_round_u64_base(m, base, d, s)) return false;
    return true;
}

}  // namespace

bool basic_is_prime(u64 n) {
    if (n < 64) return ((PRIMES_BELOW_64 >> n) & 1) != 0;
    if (!no_small_factor_u64(n)) return false;
    if (n <= TRIAL_DIVISION_BOUND) return true;
    if (n > FOUR_BASE_BOUND) return prime_test_u64(n);
    static constexpr u64 THREE_BASES[] = {2, 7, 61};
    static constexpr u64 FOUR_BASES[] = {2, 13, 23, 1662803};
    return n <= THREE_BASE_BOUND ? rounds_pass(n, THREE_BASES) : rounds_pass(n, FOUR_BASES);
}
