// Montgomery arithmetic against GMP: the multi-precision context for odd
// moduli of every length from 1 to 64 limbs (random, with long bit runs, and
// 2^(64L) - 1), and the 128-bit context.
#include <gtest/gtest.h>

#include <vector>

#include "core/mont.h"
#include "tests/oracle/bignum_gmp.h"

using bignum_gmp::hex;
using bignum_gmp::Mpz;
using bignum_gmp::random_limbs;
using bignum_gmp::to_bignum;

namespace {

struct Limbs {
    u64 v[MONT_MAX_LIMBS] = {};
};

class MontOracle : public ::testing::Test {
protected:
    void SetUp() override {
        gmp_randinit_mt(state_);
        gmp_randseed_ui(state_, 4096);
    }
    void TearDown() override { gmp_randclear(state_); }

    // Odd moduli of `limbs` limbs: uniform, long bit runs, and all ones.
    std::vector<BigNum> moduli(int limbs) {
        std::vector<BigNum> out;
        for (int kind = 0; kind < 3; ++kind) {
            BigNum n;
            if (kind == 2) {
                for (int i = 0; i < limbs; ++i) n.limb[i] = ~u64{0};
                n.len = limbs;
            } else {
                n = random_limbs(state_, limbs, kind == 1);
                n.limb[0] |= 1;
            }
            out.push_back(n);
        }
        return out;
    }

    // A value below n: zero, n - 1, or random.
    void below(mpz_ptr out, mpz_srcptr n, int pick) {
        if (pick == 0) {
            mpz_set_ui(out, 0);
        } else if (pick == 1) {
            mpz_sub_ui(out, n, 1);
        } else if (pick == 2) {
            mpz_rrandomb(out, state_, mpz_sizeinbase(n, 2));
            mpz_mod(out, out, n);
        } else {
            mpz_urandomm(out, state_, n);
        }
    }

    gmp_randstate_t state_;
};

// R^k mod n with R = 2^(64*len).
void r_power_mod(mpz_ptr out, int len, int k, mpz_srcptr n) {
    mpz_set_ui(out, 1);
    mpz_mul_2exp(out, out, static_cast<mp_bitcnt_t>(64 * len * k));
    mpz_mod(out, out, n);
}

BigNum limbs_value(const MontContext& ctx, const u64* x) {
    BigNum r;
    for (int i = 0; i < ctx.len; ++i) r.limb[i] = x[i];
    r.len = ctx.len;
    bn_normalise(r);
    return r;
}

// x in Montgomery form equals want*R mod n.
bool holds(const MontContext& ctx, const u64* x, mpz_srcptr want, mpz_srcptr n) {
    Mpz r, expected;
    r_power_mod(r, ctx.len, 1, n);
    mpz_mul(expected, want, r);
    mpz_mod(expected, expected, n);
    return bn_cmp(limbs_value(ctx, x), to_bignum(expected)) == 0;
}

}  // namespace

TEST_F(MontOracle, ContextConstantsForEveryLength) {
    for (int len = 1; len <= MONT_MAX_LIMBS; ++len)
        for (const BigNum& bn : moduli(len)) {
            const Mpz n(bn);
            MontContext ctx;
            mont_init(ctx, bn);
            ASSERT_EQ(ctx.len, len);
            ASSERT_EQ(ctx.n[0] * ctx.n_prime, ~u64{0}) << hex(bn);  // n * n' = -1 mod 2^64
            Mpz r, r2, minus_one;
            r_power_mod(r, len, 1, n);
            r_power_mod(r2, len, 2, n);
            mpz_sub(minus_one, n, r);
            ASSERT_EQ(bn_cmp(limbs_value(ctx, ctx.one), to_bignum(r)), 0) << hex(bn);
            ASSERT_EQ(bn_cmp(limbs_value(ctx, ctx.r2), to_bignum(r2)), 0) << hex(bn);
            ASSERT_EQ(bn_cmp(limbs_value(ctx, ctx.minus_one), to_bignum(minus_one)), 0) << hex(bn);
        }
}

// R mod n is built from 2^b - n and the doublings up to 64*len, so the
// moduli whose top limb holds few bits (many doublings) or all 64 (none)
// are the ones to check, and 1 and 3 at the bottom.
TEST_F(MontOracle, ContextConstantsWhateverTheTopLimbHolds) {
    for (int len = 1; len <= MONT_MAX_LIMBS; ++len)
        for (int top_bit : {0, 1, 31, 62, 63}) {
            BigNum bn = random_limbs(state_, len, false);
            bn.limb[len - 1] = u64{1} << top_bit;
            bn.limb[0] |= 1;
            bn.len = len;
            bn_normalise(bn);
            if (bn.len != len) continue;  // 1 in a single limb: below
            const Mpz n(bn);
            MontContext ctx;
            mont_init(ctx, bn);
            Mpz r, r2;
            r_power_mod(r, len, 1, n);
            r_power_mod(r2, len, 2, n);
            ASSERT_EQ(bn_cmp(limbs_value(ctx, ctx.one), to_bignum(r)), 0) << hex(bn);
            ASSERT_EQ(bn_cmp(limbs_value(ctx, ctx.r2), to_bignum(r2)), 0) << hex(bn);
        }
    for (u64 small : {1ull, 3ull}) {
        MontContext ctx;
        mont_init(ctx, bn_from_u64(small));
        const u64 r = small == 1 ? 0 : 1;  // 2^64 mod 3 = 1, and so is 2^128 mod 3
        EXPECT_EQ(ctx.one[0], r) << small;
        EXPECT_EQ(ctx.r2[0], r) << small;
    }
}

TEST_F(MontOracle, ProductsSquaresAndLinearOperationsForEveryLength) {
    for (int len = 1; len <= MONT_MAX_LIMBS; ++len)
        for (const BigNum& bn : moduli(len)) {
            const Mpz n(bn);
            MontContext ctx;
            mont_init(ctx, bn);
            for (int pick = 0; pick < 6; ++pick) {
                Mpz a, b, want;
                below(a, n, pick % 4);
                below(b, n, (pick + 1) % 4);
                const BigNum ba = to_bignum(a), bb = to_bignum(b);
                const auto where = [&] { return "n = " + hex(bn) + "\na = " + hex(ba) + "\nb = " + hex(bb); };
                Limbs am, bm, got, got2;
                mont_to(ctx, am.v, ba);
                mont_to(ctx, bm.v, bb);
                ASSERT_TRUE(holds(ctx, am.v, a, n)) << "mont_to " << where();
                ASSERT_EQ(bn_cmp(mont_from(ctx, am.v), ba), 0) << "mont_from " << where();

                mpz_mul(want, a, b);
                mpz_mod(want, want, n);
                mont_mul(ctx, got.v, am.v, bm.v);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "mont_mul " << where();

                mont_sqr(ctx, got.v, am.v);
                mont_mul(ctx, got2.v, am.v, am.v);
                ASSERT_TRUE(mont_equal(ctx, got.v, got2.v)) << "mont_sqr " << where();

                mpz_add(want, a, b);
                mpz_mod(want, want, n);
                mont_add(ctx, got.v, am.v, bm.v);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "mont_add " << where();
                mpz_sub(want, a, b);
                mpz_mod(want, want, n);
                mont_sub(ctx, got.v, am.v, bm.v);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "mont_sub " << where();
                mpz_mul_2exp(want, a, 1);
                mpz_mod(want, want, n);
                mont_double(ctx, got.v, am.v);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "mont_double " << where();
                Mpz two, half;
                mpz_set_ui(two, 2);
                ASSERT_NE(mpz_invert(half, two, n), 0);
                mpz_mul(want, a, half);
                mpz_mod(want, want, n);
                mont_halve(ctx, got.v, am.v);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "mont_halve " << where();
            }
        }
}

TEST_F(MontOracle, ConversionOfLongValuesAndSignedSmallValues) {
    for (int len = 1; len <= MONT_MAX_LIMBS; len += 7)
        for (const BigNum& bn : moduli(len)) {
            const Mpz n(bn);
            MontContext ctx;
            mont_init(ctx, bn);
            const BigNum x = random_limbs(state_, BN_LIMBS, len % 2 == 0);  // longer than n
            const Mpz mx(x);
            Mpz want;
            mpz_mod(want, mx, n);
            Limbs got;
            mont_to(ctx, got.v, x);
            ASSERT_TRUE(holds(ctx, got.v, want, n)) << "n = " << hex(bn) << "\nx = " << hex(x);

            const std::int64_t smalls[] = {0, 1, -1, 2, -2, INT64_MAX, INT64_MIN, -123456789};
            for (std::int64_t k : smalls) {
                mpz_set_si(want, k);
                mpz_mod(want, want, n);
                mont_from_small(ctx, got.v, k);
                ASSERT_TRUE(holds(ctx, got.v, want, n)) << "n = " << hex(bn) << " k = " << k;
            }
        }
}

TEST_F(MontOracle, PowersAgreeWithPowm) {
    for (int len = 1; len <= MONT_MAX_LIMBS; ++len) {
        const std::vector<BigNum> ns = moduli(len);
        for (size_t which = 0; which < ns.size(); ++which) {
            const BigNum& bn = ns[which];
            const Mpz n(bn);
            MontContext ctx;
            mont_init(ctx, bn);
            Mpz x, e, want, two;
            below(x, n, 3);
            // The full n - 1 for one modulus at a few lengths (it costs len^3);
            // exponents up to 300 bits elsewhere.
            const bool full_length =
                len == 1 || len == 2 || len == 3 || len == 8 || len == 17 || len == 32 || len == 64;
            if (which == 0 && full_length) {
                mpz_sub_ui(e, n, 1);
            } else {
                mpz_rrandomb(e, state_, 1 + gmp_urandomm_ui(state_, 300));
            }
            const BigNum be = to_bignum(e);
            Limbs xm, got;
            mont_to(ctx, xm.v, to_bignum(x));
            ASSERT_TRUE(mont_pow(ctx, got.v, xm.v, be, nullptr));
            mpz_powm(want, x, e, n);
            ASSERT_TRUE(holds(ctx, got.v, want, n))
                << "n = " << hex(bn) << "\nx = " << hex(x) << "\ne = " << hex(be);
            ASSERT_TRUE(mont_pow2(ctx, got.v, be, nullptr));
            mpz_set_ui(two, 2);
            mpz_powm(want, two, e, n);
            ASSERT_TRUE(holds(ctx, got.v, want, n)) << "n = " << hex(bn) << "\ne = " << hex(be);
        }
    }
}

namespace {

void set_u128(mpz_ptr out, u128 v) {
    const u64 limbs[2] = {u128_lo(v), u128_hi(v)};
    mpz_import(out, 2, -1, sizeof(u64), 0, 0, limbs);
}

u128 u128_of_mpz(mpz_srcptr v) {
    u64 limbs[2] = {0, 0};
    size_t count = 0;
    mpz_export(limbs, &count, -1, sizeof(u64), 0, 0, v);
    return u128_make(limbs[1], limbs[0]);
}

std::string hex128(u128 v) {
    Mpz m;
    set_u128(m, v);
    return hex(m);
}

}  // namespace

TEST_F(MontOracle, Mont128AgreesWithGmp) {
    std::vector<u128> moduli = {u128_make(1, 1), ~u128{0}, ~u128{0} - 158,
                                u128_make(1, 0xFFFFFFFFFFFFFFFFull)};
    for (int i = 0; i < 40; ++i) {
        Mpz r;
        if (i % 2 == 0)
            mpz_rrandomb(r, state_, 65 + gmp_urandomm_ui(state_, 64));
        else
            mpz_urandomb(r, state_, 128);
        mpz_setbit(r, 0);
        if (mpz_sizeinbase(r, 2) <= 64) mpz_setbit(r, 64);
        moduli.push_back(u128_of_mpz(r));
    }
    for (u128 n : moduli) {
        Mont128Context ctx;
        mont128_init(ctx, n);
        Mpz mn, r, r2;
        set_u128(mn, n);
        mpz_set_ui(r, 1);
        mpz_mul_2exp(r, r, 128);
        mpz_mod(r, r, mn);
        mpz_mul(r2, r, r);
        mpz_mod(r2, r2, mn);
        ASSERT_EQ(n * ctx.n_inv, u128{1}) << hex128(n);
        ASSERT_EQ(ctx.one, u128_of_mpz(r)) << hex128(n);
        ASSERT_EQ(ctx.r2, u128_of_mpz(r2)) << hex128(n);
        ASSERT_EQ(ctx.minus_one, n - ctx.one) << hex128(n);
        const auto to_mont = [&](mpz_srcptr v) {
            Mpz t;
            mpz_mul(t, v, r);
            mpz_mod(t, t, mn);
            return u128_of_mpz(t);
        };
        for (int trial = 0; trial < 50; ++trial) {
            Mpz a, b, prod, e, pw;
            below(a, mn, trial % 4);
            below(b, mn, (trial + 1) % 4);
            mpz_urandomb(e, state_, 128);
            mpz_mul(prod, a, b);
            mpz_mod(prod, prod, mn);
            mpz_powm(pw, a, e, mn);
            const u128 am = mont128_to(ctx, u128_of_mpz(a));
            const u128 bm = mont128_to(ctx, u128_of_mpz(b));
            const std::string where = "n = " + hex128(n) + " a = " + hex(a) + " b = " + hex(b);
            ASSERT_EQ(am, to_mont(a)) << where;
            ASSERT_EQ(mont128_mul(ctx, am, bm), to_mont(prod)) << where;
            ASSERT_EQ(mont128_sqr(ctx, am), mont128_mul(ctx, am, am)) << where;
            ASSERT_EQ(mont128_pow(ctx, am, u128_of_mpz(e)), to_mont(pw)) << where << " e = " << hex(e);
        }
        // Values above n are reduced on entry.
        ASSERT_EQ(mont128_to(ctx, ~u128{0}), mont128_to(ctx, ~u128{0} % n)) << hex128(n);
    }
}
