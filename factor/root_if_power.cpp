// Perfect-power detection for the factorisation driver.
//
// root_if_power builds the integer k-th root bit by bit from the top: a bit
// stays set when R^k still does not exceed c. pow_compare multiplies r up k
// times and answers "greater" as soon as the bit length of the next product
// must exceed that of n (sum of the bit lengths minus one), so no product
// ever needs more room than n plus one limb.
// Before the bit-by-bit root, a cheap filter: for a few primes q = 1 mod k,
// a k-th power is 0 or a k-th power residue modulo q, that is
// c^((q-1)/k) = 1 (mod q). Each such q lets a non-power through with
// probability about 1/k, so almost every non-power is rejected without a
// single multi-precision product.
#include "factor/root_if_power.h"

#include "core/prime_u64.h"

namespace {

constexpr int FILTER_PRIMES = 6;

u64 pow_mod(u64 base, u64 e, u64 q) {
    u64 result = 1 % q;
    while (e != 0) {
        if ((e & 1) != 0) result = static_cast<u64>(mul_64x64(result, base) % q);
        base = static_cast<u64>(mul_64x64(base, base) % q);
        e >>= 1;
    }
    return result;
}

bool could_be_power(const BigNum& c, int k) {
    int tried = 0;
    for (u64 q = 2 * static_cast<u64>(k) + 1; tried < FILTER_PRIMES; q += 2 * static_cast<u64>(k)) {
        if (!prime_test_u64(q)) continue;
        ++tried;
        const u64 r = bn_mod_small(c, q);
        if (r != 0 && pow_mod(r, (q - 1) / k, q) != 1) return false;
    }
    return true;
}

void set_bit(BigNum& a, int j) {
    a.limb[j / 64] |= u64{1} << (j % 64);
    if (a.len < j / 64 + 1) a.len = j / 64 + 1;
}

void clear_bit(BigNum& a, int j) {
    a.limb[j / 64] &= ~(u64{1} << (j % 64));
    bn_normalise(a);
}

}  // namespace

int pow_compare(const BigNum& r, int k, const BigNum& n) {
    const int n_bits = bn_bit_length(n);
    const int r_bits = bn_bit_length(r);
    if (r_bits == 0) return n.len == 0 ? 0 : -1;
    BigNum product = r;
    if (r_bits > n_bits) return 1;
    for (int i = 1; i < k; ++i) {
        if (bn_bit_length(product) + r_bits - 1 > n_bits) return 1;
        product = bn_mul(product, r);
        if (bn_cmp(product, n) > 0) return 1;
    }
    return bn_cmp(product, n);
}

bool root_if_power(const BigNum& c, int k, BigNum& root) {
    if (!could_be_power(c, k)) return false;
    const int b = bn_bit_length(c);
    BigNum r;
    int top = (b - 1 + k) / k + 1;
    if (top > 64 * BN_LIMBS - 1) top = 64 * BN_LIMBS - 1;
    for (int j = top; j >= 0; --j) {
        set_bit(r, j);
        if (pow_compare(r, k, c) > 0) clear_bit(r, j);
    }
    if (bn_bit_length(r) <= 1 || pow_compare(r, k, c) != 0) return false;
    root = r;
    return true;
}
