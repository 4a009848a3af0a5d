// Strong Lucas test (Selfridge's method A) on a BigNum.
//
// Parameters: D runs through 5, -7, 9, -11, ... until the Jacobi symbol
// (D / n) is -1 (computed as (n mod |D| / |D|), equal because every D is
// 1 mod 4); a D sharing a factor with n proves n composite unless n = |D|.
// A perfect square never gives -1, so after the ninth D it is tested once
// with a bit-by-bit integer square root. Then P = 1, Q = (1 - D) / 4 and
// n + 1 = d * 2^s: the Lucas chain U, V, Q^k over the bits of d in
// Montgomery form; n passes when U_d = 0 or V_d = 0, or V_(d*2^r) = 0 for
// some r < s. D and Q are small, so D*U and Q^k*Q are formed by doublings
// and additions instead of Montgomery products, which leaves one product and
// two squares per bit. The CancelFlag is looked at every 64 bits of d and
// every 64 of the final squarings; a stopped test reports "passed".
#include "core/lucas.h"

#include "core/mont.h"

namespace {

constexpr int SQUARE_TEST_AFTER = 9;  // the ninth D, 21
constexpr int CANCEL_CHECK_BITS = 64;

// Jacobi symbol (a / m) for odd m, by the binary algorithm; gcd gets the gcd.
int jacobi(u64 a, u64 m, u64& gcd) {
    int result = 1;
    while (a != 0) {
        while ((a & 1) == 0) {
            a >>= 1;
            if ((m & 7) == 3 || (m & 7) == 5) result = -result;
        }
        u64 t = a;
        a = m;
        m = t;
        if ((a & 3) == 3 && (m & 3) == 3) result = -result;
        a %= m;
    }
    gcd = m;
    return m == 1 ? result : 0;
}

bool is_perfect_square(const BigNum& n) {
    int bits = bn_bit_length(n);
    if (bits == 0) return true;
    BigNum bit;
    int top = (bits - 1) & ~1;
    bit.len = top / 64 + 1;
    bit.limb[top / 64] = u64{1} << (top % 64);
    BigNum rest = n;
    BigNum root;
    while (bit.len > 0) {
        BigNum trial = bn_add(root, bit);
        bn_shr(root, 1);
        if (bn_cmp(rest, trial) >= 0) {
            rest = bn_sub(rest, trial);
            root = bn_add(root, bit);
        }
        bn_shr(bit, 2);
    }
    return rest.len == 0;
}

bool is_zero(const u64* x, int len) {
    for (int i = 0; i < len; ++i)
        if (x[i] != 0) return false;
    return true;
}

bool equals_small(const BigNum& n, u64 v) {
    return n.len == 1 && n.limb[0] == v;
}

enum class Selfridge { found, composite };

// Finds the first D with (D / n) = -1.
Selfridge choose_d(const BigNum& n, std::int64_t& d_out) {
    std::int64_t d = 5;
    for (int tried = 1;; ++tried) {
        u64 magnitude = static_cast<u64>(d < 0 ? -d : d);
        u64 r = bn_mod_small(n, magnitude);
        bool n_is_d = equals_small(n, magnitude);
        if (r == 0 && !n_is_d) return Selfridge::composite;
        if (r != 0) {
            u64 gcd = 1;
            int symbol = jacobi(r, magnitude, gcd);
            if (gcd != 1 && !n_is_d) return Selfridge::composite;
            if (symbol == -1) {
                d_out = d;
                return Selfridge::found;
            }
        }
        if (tried == SQUARE_TEST_AFTER && is_perfect_square(n)) return Selfridge::composite;
        d = d > 0 ? -d - 2 : -d + 2;
    }
}

// out := k * a mod n for a small non-zero k, by left-to-right doubling and
// adding; Montgomery form is kept because the map is linear.
void mul_small(const MontContext& ctx, u64* out, const u64* a, std::int64_t k) {
    u64 magnitude = static_cast<u64>(k < 0 ? -k : k);
    u64 acc[MONT_MAX_LIMBS];
    for (int i = 0; i < ctx.len; ++i) acc[i] = a[i];
    for (int bit = 62 - __builtin_clzll(magnitude); bit >= 0; --bit) {
        mont_double(ctx, acc, acc);
        if ((magnitude >> bit) & 1) mont_add(ctx, acc, acc, a);
    }
    if (k < 0) {
        u64 zero[MONT_MAX_LIMBS] = {};
        mont_sub(ctx, out, zero, acc);
    } else {
        for (int i = 0; i < ctx.len; ++i) out[i] = acc[i];
    }
}

// V := V^2 - 2 Q^k, then Q^k := (Q^k)^2.
void double_v(const MontContext& ctx, u64* v, u64* qk) {
    u64 two_qk[MONT_MAX_LIMBS];
    mont_sqr(ctx, v, v);
    mont_add(ctx, two_qk, qk, qk);
    mont_sub(ctx, v, v, two_qk);
    mont_sqr(ctx, qk, qk);
}

}  // namespace

bool lucas_strong(const BigNum& n, const CancelFlag* cancel) {
    if (n.len == 0 || (n.limb[0] & 1) == 0 || equals_small(n, 1)) return false;
    std::int64_t d_param = 0;
    if (choose_d(n, d_param) == Selfridge::composite) return false;

    MontContext ctx;
    mont_init(ctx, n);
    const int len = ctx.len;
    const std::int64_t q_param = (1 - d_param) / 4;
    u64 q[MONT_MAX_LIMBS];
    mont_from_small(ctx, q, q_param);

    BigNum n_plus_1 = n;
    bn_add_small(n_plus_1, 1);  // n < 2^4096 - 1 + 1 fits the 65 limbs
    BigNum d = n_plus_1;
    int s = 0;
    while ((d.limb[0] & 1) == 0) {
        bn_shr(d, 1);
        ++s;
    }

    u64 u[MONT_MAX_LIMBS], v[MONT_MAX_LIMBS], qk[MONT_MAX_LIMBS], t[MONT_MAX_LIMBS];
    for (int i = 0; i < len; ++i) {
        u[i] = ctx.one[i];
        v[i] = ctx.one[i];
        qk[i] = q[i];
    }
    for (int bit = bn_bit_length(d) - 2; bit >= 0; --bit) {
        if (bit % CANCEL_CHECK_BITS == 0 && cancel_requested(cancel)) return true;
        mont_mul(ctx, u, u, v);
        double_v(ctx, v, qk);
        if ((d.limb[bit / 64] >> (bit % 64)) & 1) {
            mul_small(ctx, t, u, d_param);  // D*U before U changes
            mont_add(ctx, u, u, v);
            mont_halve(ctx, u, u);
            mont_add(ctx, v, t, v);
            mont_halve(ctx, v, v);
            mul_small(ctx, qk, qk, q_param);
        }
    }
    if (is_zero(u, len) || is_zero(v, len)) return true;
    for (int r = 1; r < s; ++r) {  // long when n + 1 is mostly a power of two
        if (r % CANCEL_CHECK_BITS == 0 && cancel_requested(cancel)) return true;
        double_v(ctx, v, qk);
        if (is_zero(v, len)) return true;
    }
    return false;
}
