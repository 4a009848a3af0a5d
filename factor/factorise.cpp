// factorise: the driver that turns a number into its factor list.
//
// 1. Powers of two are counted off the low bits.
// 2. Trial division by every odd prime below 2^20 (TRIAL_PRIMES), ending
//    early once the rest fits in 64 bits and is below p^2, or on a stop
//    request (looked at every 4,096 primes).
// 3. The rest goes on a stack of parts, each with a multiplicity:
//    - a part of at most 64 bits is factorised completely (factor_u64);
//    - a larger part that passes a base-2 round and the strong Lucas test
//      is recorded as a probable prime;
//    - a perfect k-th power (k prime, k <= bits/20, since every prime
//      below 2^20 is gone) is replaced by its root with k times the
//      multiplicity;
//    - otherwise find_factor splits it into d and C/d. Both are pushed, the
//      smaller on top so that it is taken next (a hard part then never
//      holds up a cheap one until the time runs out), except that a part of
//      at most 64 bits is factorised at once, and its primes are also
//      divided out of the quotient as often as they go.
//    After a stop request, or once one part has been given up, every part
//    that would need find_factor is recorded as unfactored.
// Every part on the stack is above 2^64 and their product divides n, so at
// most 63 are ever there; a part that finds no room anyway is recorded as
// unfactored rather than lost.
#include "factor/factorise.h"

#include <bit>

#include "core/lucas.h"
#include "core/miller_rabin.h"
#include "core/mont.h"
#include "factor/factor_u64.h"
#include "factor/root_if_power.h"
#include "factor/trial_primes.h"

namespace {

constexpr int PART_STACK_MAX = 96;
constexpr int CANCEL_CHECK_PRIMES = 4096;

struct Part {
    BigNum value;
    std::int32_t multiplicity;
};

struct Driver {
    FactorList& list;
    FindFactor find_factor;
    void* context;
    FactorProgress progress;
    const CancelFlag* cancel;
    Part stack[PART_STACK_MAX];
    int depth = 0;
    bool gave_up = false;

    void report() const {
        if (progress != nullptr) progress(context);
    }
};

bool fits_u64(const BigNum& a) {
    return a.len <= 1;
}
u64 low_word(const BigNum& a) {
    return a.len == 0 ? 0 : a.limb[0];
}

int trailing_zero_bits(const BigNum& a) {
    for (int i = 0; i < a.len; ++i)
        if (a.limb[i] != 0) return 64 * i + std::countr_zero(a.limb[i]);
    return 0;
}

// Divides n by p as often as it goes; returns how often.
int divide_out(BigNum& n, u64 p) {
    int e = 0;
    const BigNum divisor = bn_from_u64(p);
    while (n.len > 0 && bn_mod_small(n, p) == 0) {
        n = bn_div(n, divisor);
        ++e;
    }
    return e;
}

void trial_division(BigNum& n, FactorList& list, const CancelFlag* cancel) {
    const TrialPrimes primes = trial_primes();
    for (int i = 0; i < primes.count; ++i) {
        if (bn_bit_length(n) <= 1) return;
        if (i % CANCEL_CHECK_PRIMES == 0 && cancel_requested(cancel)) return;
        const u64 p = primes.p[i];
        if (fits_u64(n) && low_word(n) < p * p) return;
        if (bn_mod_small(n, p) != 0) continue;
        const int e = divide_out(n, p);
        list_add(list, bn_from_u64(p), FACTOR_PROVEN_PRIME, e);
    }
}

bool is_small_prime(int k) {
    if (k < 2) return false;
    for (int d = 2; d * d <= k; ++d)
        if (k % d == 0) return false;
    return true;
}

bool probable_prime_part(const BigNum& c) {
    MontContext ctx;
    mont_init(ctx, c);
    const SplitOdd split = bn_split_odd(c);
    return mr_base2(ctx, split.d, split.s, nullptr) && lucas_strong(c, nullptr);
}

// The smallest prime k for which c is a perfect k-th power, with its root.
int perfect_power(const BigNum& c, BigNum& root) {
    const int bits = bn_bit_length(c);
    if (bits <= 19) return 0;
    for (int k = 2;; ++k) {
        if (is_small_prime(k) && root_if_power(c, k, root)) return k;
        if (k > bits / 20) return 0;
    }
}

void push(Driver& dr, const BigNum& value, std::int32_t multiplicity);

// Records the primes of a part of at most 64 bits and divides each of them
// out of `rest` (when given) as often as it goes, adding to the multiplicity.
void record_small_part(Driver& dr, u64 v, std::int32_t multiplicity, BigNum* rest) {
    const FactorsU64 primes = factor_u64(v);
    for (int i = 0; i < primes.count; ++i) {
        std::int32_t e = multiplicity;
        if (rest != nullptr && bn_bit_length(*rest) > 1)
            e += multiplicity * divide_out(*rest, primes.prime[i]);
        list_add(dr.list, bn_from_u64(primes.prime[i]), FACTOR_PROVEN_PRIME, e);
    }
}

void give_up(Driver& dr, const BigNum& c, std::int32_t multiplicity) {
    list_add(dr.list, c, FACTOR_UNFACTORED, multiplicity);
    dr.gave_up = true;
    dr.report();
}

void push(Driver& dr, const BigNum& value, std::int32_t multiplicity) {
    if (bn_bit_length(value) <= 1) return;
    if (fits_u64(value)) {
        record_small_part(dr, low_word(value), multiplicity, nullptr);
        dr.report();
        return;
    }
    if (dr.depth == PART_STACK_MAX) {
        give_up(dr, value, multiplicity);
        return;
    }
    dr.stack[dr.depth++] = Part{value, multiplicity};
}

// A proper factor d of c: 1 < d < c and d divides c.
bool splits(const BigNum& c, const BigNum& d, BigNum& quotient) {
    if (bn_bit_length(d) <= 1 || bn_cmp(d, c) >= 0) return false;
    quotient = bn_div(c, d);
    return bn_cmp(bn_mul(quotient, d), c) == 0;
}

void split_part(Driver& dr, const Part& part) {
    const BigNum& c = part.value;
    BigNum d, q;
    if (dr.gave_up || cancel_requested(dr.cancel) || dr.find_factor(c, dr.context, d) == 0 ||
        !splits(c, d, q)) {
        give_up(dr, c, part.multiplicity);
        return;
    }
    if (fits_u64(d)) {
        record_small_part(dr, low_word(d), part.multiplicity, &q);
        dr.report();
        push(dr, q, part.multiplicity);
        return;
    }
    // The smaller part on top: it is taken next, so a cheap part is never
    // left waiting behind a hard one when the time runs out.
    const bool d_smaller = bn_cmp(d, q) < 0;
    push(dr, d_smaller ? q : d, part.multiplicity);
    push(dr, d_smaller ? d : q, part.multiplicity);
}

void classify(Driver& dr, const Part& part) {
    const BigNum& c = part.value;
    if (probable_prime_part(c)) {
        list_add(dr.list, c, FACTOR_PROBABLE_PRIME, part.multiplicity);
        dr.report();
        return;
    }
    BigNum root;
    if (const int k = perfect_power(c, root)) {
        push(dr, root, part.multiplicity * k);
        return;
    }
    split_part(dr, part);
}

}  // namespace

void factorise(const BigNum& number, FactorList& list, FindFactor find_factor, void* context,
               FactorProgress progress, const CancelFlag* cancel) {
    list_clear(list);
    BigNum n = number;
    if (bn_bit_length(n) <= 1) return;
    const int twos = trailing_zero_bits(n);
    if (twos > 0) {
        bn_shr(n, twos);
        list_add(list, bn_from_u64(2), FACTOR_PROVEN_PRIME, twos);
    }
    trial_division(n, list, cancel);
    if (progress != nullptr) progress(context);

    Driver dr{list, find_factor, context, progress, cancel, {}, 0, false};
    push(dr, n, 1);
    while (dr.depth > 0) {
        const Part part = dr.stack[--dr.depth];
        classify(dr, part);
    }
}
