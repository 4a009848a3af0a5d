// Exact tests below 2^64 against primesieve (windows in every tier and at
// the tier bounds), GMP's mpz_probab_prime_p (Baillie-PSW, exact below 2^64)
// on random values, a GMP strong base-2 test, and a strong Lucas test in
// GMP arithmetic built on polynomial powers rather than the Lucas chain.
#include <gtest/gtest.h>
#include <primesieve.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/prime_u64.h"
#include "core/spsp2_table.h"
#include "tests/oracle/bignum_gmp.h"

using bignum_gmp::Mpz;

namespace {

std::vector<u64> primes_between(u64 low, u64 high) {
    size_t count = 0;
    auto* p = static_cast<u64*>(primesieve_generate_primes(low, high, &count, UINT64_PRIMES));
    std::vector<u64> out(p, p + count);
    primesieve_free(p);
    return out;
}

// Every n in [low, high] against primesieve; counts primes so that a window
// that is accidentally empty of primes cannot pass silently.
void check_window(u64 low, u64 high) {
    const std::vector<u64> primes = primes_between(low, high);
    ASSERT_FALSE(primes.empty()) << low << ".." << high;
    size_t next = 0;
    for (u64 n = low;; ++n) {
        const bool want = next < primes.size() && primes[next] == n;
        if (want) ++next;
        ASSERT_EQ(prime_test_u64(n), want) << "prime_test_u64(" << n << ")";
        ASSERT_EQ(bpsw_u64(n), want) << "bpsw_u64(" << n << ")";
        ASSERT_EQ(prime_test_u64_7bases(n), want) << "prime_test_u64_7bases(" << n << ")";
        if (n == high) break;
    }
}

void set_u64(mpz_ptr out, u64 v) {
    mpz_import(out, 1, -1, sizeof(u64), 0, 0, &v);
}

// One strong base-2 round with GMP.
bool gmp_strong_base2(u64 n) {
    Mpz mn, d, x, two, minus_one;
    set_u64(mn, n);
    mpz_sub_ui(minus_one, mn, 1);
    const mp_bitcnt_t s = mpz_scan1(minus_one, 0);
    mpz_fdiv_q_2exp(d, minus_one, s);
    mpz_set_ui(two, 2);
    mpz_powm(x, two, d, mn);
    if (mpz_cmp_ui(x.v, 1) == 0 || mpz_cmp(x, minus_one) == 0) return true;
    for (mp_bitcnt_t r = 1; r < s; ++r) {
        mpz_powm_ui(x, x, 2, mn);
        if (mpz_cmp(x, minus_one) == 0) return true;
    }
    return false;
}

// Strong Lucas test with Selfridge's D, computed independently: D from GMP's
// Kronecker symbol, and U_k, V_k read off x^k = U_k*x - Q*U_(k-1) in
// Z_n[x]/(x^2 - P*x + Q), so V_k = P*U_k + 2*(constant term).
bool gmp_strong_lucas(u64 n) {
    Mpz mn;
    set_u64(mn, n);
    if (mpz_perfect_square_p(mn)) return false;
    long d = 5;
    for (;;) {
        const int j = mpz_si_kronecker(d, mn);
        if (j == -1) break;
        if (j == 0 && static_cast<u64>(d < 0 ? -d : d) != n) return false;
        d = d > 0 ? -d - 2 : -d + 2;
    }
    const long p = 1, q = (1 - d) / 4;
    Mpz np1, k;
    mpz_add_ui(np1, mn, 1);
    const mp_bitcnt_t s = mpz_scan1(np1, 0);
    mpz_fdiv_q_2exp(k, np1, s);
    // (a*x + b)^k by square-and-multiply; x itself is (1, 0).
    Mpz a, b, t1, t2, t3;
    mpz_set_ui(a, 0);
    mpz_set_ui(b, 1);
    const auto mul = [&](mpz_ptr ra, mpz_ptr rb, mpz_srcptr ca, mpz_srcptr cb) {
        // (ra x + rb)(ca x + cb) = (ra ca P + ra cb + rb ca) x + (rb cb - ra ca Q)
        mpz_mul(t1, ra, ca);
        mpz_mul(t2, ra, cb);
        mpz_addmul(t2, rb, ca);
        mpz_addmul_ui(t2, t1, p);
        mpz_mul(t3, rb, cb);
        mpz_mul_si(t1, t1, q);
        mpz_sub(t3, t3, t1);
        mpz_mod(ra, t2, mn);
        mpz_mod(rb, t3, mn);
    };
    Mpz xa, xb;
    mpz_set_ui(xa, 1);
    mpz_set_ui(xb, 0);
    for (long bit = static_cast<long>(mpz_sizeinbase(k, 2)) - 1; bit >= 0; --bit) {
        Mpz ca, cb;
        mpz_set(ca, a);
        mpz_set(cb, b);
        mul(a, b, ca, cb);
        if (mpz_tstbit(k, static_cast<mp_bitcnt_t>(bit))) mul(a, b, xa, xb);
    }
    Mpz v, qk, mq;
    mpz_mul_ui(v, a, p);
    mpz_addmul_ui(v, b, 2);
    mpz_mod(v, v, mn);
    if (mpz_sgn(a.v) == 0 || mpz_sgn(v.v) == 0) return true;
    mpz_set_si(mq, q);
    mpz_mod(mq, mq, mn);
    mpz_powm(qk, mq, k, mn);
    for (mp_bitcnt_t r = 1; r < s; ++r) {
        mpz_mul(v, v, v);
        mpz_submul_ui(v, qk, 2);
        mpz_mod(v, v, mn);
        if (mpz_sgn(v.v) == 0) return true;
        mpz_powm_ui(qk, qk, 2, mn);
    }
    return false;
}

bool gmp_is_prime(u64 n) {
    Mpz mn;
    set_u64(mn, n);
    return mpz_probab_prime_p(mn, 50) != 0;
}

}  // namespace

TEST(PrimeU64Oracle, WindowsAtTierBoundsAgreeWithPrimesieve) {
    const u64 two32 = u64{1} << 32;
    const u64 bound = FOUR_BASE_BOUND;
    const u64 two62 = u64{1} << 62;
    const u64 top = ~u64{0};
    struct Window {
        u64 low, high;
    };
    const Window windows[] = {
        {two32 - 50000, two32 + 50000},
        {1000000000000ull - 50000, 1000000000000ull + 50000},
        {bound - 50000, bound + 50000},
        {two62 - 50000, two62 + 50000},
        {top - 100000, top},
    };
    for (const Window& w : windows) check_window(w.low, w.high);
}

TEST(PrimeU64Oracle, RandomValuesInEveryTierAgreeWithGmp) {
    std::mt19937_64 rng(64);
    const u64 masks[] = {0xFFFFFFFFull, 0xFFFFFFFFFFull, 0xFFFFFFFFFFFFull, ~u64{0}};
    for (int trial = 0; trial < 40000; ++trial) {
        u64 n = rng() & masks[trial % 4];
        if (trial % 3 == 0) n |= 1;
        if (trial % 5 == 0) {  // a prime (or the next after a random value)
            Mpz m;
            set_u64(m, n >> 1);
            mpz_nextprime(m, m);
            n = mpz_get_ui(m);
        }
        const bool want = gmp_is_prime(n);
        ASSERT_EQ(prime_test_u64(n), want) << "prime_test_u64(" << n << ")";
        ASSERT_EQ(bpsw_u64(n), want) << "bpsw_u64(" << n << ")";
        ASSERT_EQ(prime_test_u64_7bases(n), want) << "prime_test_u64_7bases(" << n << ")";
        if (n % 2 == 1 && n > 2) {
            ASSERT_EQ(mr_base2_u64(n), gmp_strong_base2(n)) << "mr_base2_u64(" << n << ")";
        }
    }
}

TEST(PrimeU64Oracle, CarmichaelAndTwoFactorPseudoprimeFormsAreComposite) {
    // Chernick's (6k+1)(12k+1)(18k+1) with three prime factors is a Carmichael
    // number; (2k+1)(4k+1) with two prime factors is the commonest shape of a
    // base-2 strong pseudoprime. Every test must reject all of them.
    std::vector<u64> hard;
    for (u64 k = 1; k < 240000; ++k) {
        const u128 a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (a * b * c >> 64 != 0) break;
        if (gmp_is_prime(static_cast<u64>(a)) && gmp_is_prime(static_cast<u64>(b)) &&
            gmp_is_prime(static_cast<u64>(c)))
            hard.push_back(static_cast<u64>(a * b * c));
    }
    const size_t carmichaels = hard.size();
    std::mt19937_64 rng(99);
    while (hard.size() < carmichaels + 3000) {
        const u64 k = 1 + rng() % 0x7FFFFFFFull;
        const u64 a = 2 * k + 1, b = 4 * k + 1;
        if (gmp_is_prime(a) && gmp_is_prime(b)) hard.push_back(a * b);
    }
    ASSERT_GT(carmichaels, 100u);
    for (u64 n : hard) {
        ASSERT_FALSE(prime_test_u64(n)) << n;
        ASSERT_FALSE(bpsw_u64(n)) << n;
        ASSERT_FALSE(prime_test_u64_7bases(n)) << n;
    }
}

TEST(LucasStrongU64Oracle, AgreesWithPolynomialPowersInGmp) {
    std::vector<u64> values;
    for (u64 n = 3; n < (1u << 16); n += 2) values.push_back(n);  // small factors too (self-test use)
    for (u64 n = 1u << 16; n < (1u << 18); n += 2)
        if (no_small_factor_u64(n)) values.push_back(n);
    std::mt19937_64 rng(17);
    while (values.size() < 70000) {
        const u64 n = rng() | 1;
        if (no_small_factor_u64(n) && n != ~u64{0}) values.push_back(n);
    }
    for (u64 p : primes_between(67, 70000))
        values.push_back(p * p);  // squares: only the square check stops them
    std::vector<u64> pseudoprimes_below_2_16;
    for (u64 n : values) {
        const bool want = gmp_strong_lucas(n);
        ASSERT_EQ(lucas_strong_u64(n), want) << "lucas_strong_u64(" << n << ")";
        if (want && n < (1u << 16) && !gmp_is_prime(n)) pseudoprimes_below_2_16.push_back(n);
    }
    // The published list of strong Lucas pseudoprimes (Selfridge's parameters).
    const std::vector<u64> known = {5459, 5777, 10877, 16109, 18971, 22499, 24569, 25199, 40309, 58519};
    EXPECT_EQ(pseudoprimes_below_2_16, known);
}

TEST(Spsp2TableOracle, MatchesGmpAndPrimesieveInTheCheckedRanges) {
    // Recompute the table's definition independently at both ends of its range.
    struct Range {
        u64 low, high;
    };
    const Range ranges[] = {{3, (1u << 20) - 1}, {(u64{1} << 32) - (1u << 18) + 1, (u64{1} << 32) - 1}};
    for (const Range& r : ranges) {
        const std::vector<u64> primes = primes_between(r.low, r.high);
        size_t next = 0;
        for (u64 n = r.low; n <= r.high; n += 2) {
            while (next < primes.size() && primes[next] < n) ++next;
            const bool composite = !(next < primes.size() && primes[next] == n);
            const bool want = composite && gmp_strong_base2(n);
            const bool listed =
                std::binary_search(SPSP2_TABLE, SPSP2_TABLE + SPSP2_COUNT, static_cast<u32>(n));
            ASSERT_EQ(listed, want) << n;
        }
    }
    for (int i = 0; i < SPSP2_COUNT; ++i) {
        ASSERT_FALSE(gmp_is_prime(SPSP2_TABLE[i])) << SPSP2_TABLE[i];
        ASSERT_TRUE(gmp_strong_base2(SPSP2_TABLE[i])) << SPSP2_TABLE[i];
    }
}
