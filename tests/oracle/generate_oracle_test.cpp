// Generated primes of every kind at large sizes, checked independently: GMP
// for bit lengths, the RSA conditions and the safe structure, PARI/GP's
// isprime (a proof) where it answers in seconds and its Baillie-PSW
// (ispseudoprime) above, and every step of every certificate re-checked in
// gp: p = 2Rq + 1, a^(p-1) = 1, gcd(a^(2R) - 1, p) = 1, q^2 > p, and the
// last prime by isprime.
#include <gmp.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bignum_gmp.h"
#include "core/number_format.h"
#include "generate/generator.h"
#include "gp_batch.h"

using bignum_gmp::Mpz;

namespace {

constexpr int PARI_PROOF_MAX_BITS = 1100;  // isprime proves these in seconds; above, ispseudoprime

std::string decimal(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    format_digits(n, 10, buf, sizeof buf);
    return buf;
}

std::unique_ptr<GenerationJob> generate(int kind, int bits) {
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = kind;
    job->threads = 2;
    gen_generate(*job);
    EXPECT_EQ(job->success, 1) << kind << "/" << bits;
    return job;
}

// Asks gp whether every number is prime: a proof up to PARI_PROOF_MAX_BITS, Baillie-PSW above.
void expect_pari_primes(const std::vector<BigNum>& numbers, const std::string& where) {
    std::vector<std::string> decimals;
    for (const BigNum& n : numbers) decimals.push_back(decimal(n));
    std::vector<std::string> answers =
        gp_batch::evaluate("check(n) = if(#binary(n) <= " + std::to_string(PARI_PROOF_MAX_BITS) +
                               ", isprime(n), ispseudoprime(n));",
                           "check(#)", decimals);
    ASSERT_EQ(answers.size(), numbers.size()) << where << ": gp did not answer";
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i], "1") << where << ": " << decimals[i];
}

void expect_gmp_prime(const BigNum& n, const std::string& where) {
    EXPECT_GT(mpz_probab_prime_p(Mpz(n), 30), 0) << where;
}

TEST(GenerateOracle, GeneralPrimesHaveTheirSizeAndArePrime) {
    std::vector<BigNum> primes;
    for (int bits : {65, 127, 512, 1024, 2048, 4096}) {
        const auto job = generate(GEN_GENERAL, bits);
        const std::string where = "general " + std::to_string(bits);
        EXPECT_EQ(mpz_sizeinbase(Mpz(job->first), 2), static_cast<std::size_t>(bits)) << where;
        expect_gmp_prime(job->first, where);
        primes.push_back(job->first);
    }
    expect_pari_primes(primes, "general");
}

TEST(GenerateOracle, RsaPrimesMeetTheKeyConditions) {
    std::vector<BigNum> primes;
    for (int bits : {66, 200, 202, 512, 1024, 2048}) {
        const auto job = generate(GEN_RSA, bits);
        const std::string where = "rsa " + std::to_string(bits);
        const unsigned long k = static_cast<unsigned long>(bits / 2);
        Mpz p(job->first), q(job->second), n(job->product), product, distance, bound;
        mpz_mul(product, p, q);
        EXPECT_EQ(mpz_cmp(product, n), 0) << where;
        EXPECT_EQ(mpz_sizeinbase(n, 2), static_cast<std::size_t>(bits)) << where;
        for (mpz_srcptr f : {static_cast<mpz_srcptr>(p), static_cast<mpz_srcptr>(q)}) {
            EXPECT_EQ(mpz_sizeinbase(f, 2), k) << where;
            EXPECT_TRUE(mpz_tstbit(f, k - 2)) << where << ": top two bits";
            Mpz less;
            mpz_sub_ui(less, f, 1);
            EXPECT_NE(mpz_fdiv_ui(less, 65537), 0u) << where << ": 65537 divides p - 1 or q - 1";
            EXPECT_GT(mpz_probab_prime_p(f, 30), 0) << where;
        }
        // |p - q| >= 2^T with T = max(bits/2, 101) - 100 (2^924 for 2,048 bits).
        mpz_sub(distance, p, q);
        mpz_abs(distance, distance);
        const unsigned long T = (k > 101 ? k : 101) - 100;
        mpz_ui_pow_ui(bound, 2, T);
        EXPECT_GE(mpz_cmp(distance, bound), 0) << where;
        if (bits == 2048) {
            EXPECT_EQ(T, 924u);
        }
        primes.push_back(job->first);
        primes.push_back(job->second);
    }
    expect_pari_primes(primes, "rsa");
}

TEST(GenerateOracle, SafePrimesAreTwiceAPrimePlusOne) {
    std::vector<BigNum> primes;
    for (int bits : {65, 128, 256, 512, 1024}) {
        const auto job = generate(GEN_SAFE, bits);
        const std::string where = "safe " + std::to_string(bits);
        Mpz p(job->first), q(job->second), twice;
        mpz_mul_2exp(twice, q, 1);
        mpz_add_ui(twice, twice, 1);
        EXPECT_EQ(mpz_cmp(twice, p), 0) << where;
        EXPECT_EQ(mpz_sizeinbase(p, 2), static_cast<std::size_t>(bits)) << where;
        EXPECT_EQ(mpz_fdiv_ui(p, 8), 7u) << where;
        EXPECT_EQ(mpz_fdiv_ui(q, 4), 3u) << where;
        primes.push_back(job->first);
        primes.push_back(job->second);
    }
    expect_pari_primes(primes, "safe");
}

// The certificate as gp arguments: the primes, multipliers and bases from the top down.
std::string gp_certificate(const Certificate& c) {
    std::string primes = "[", multipliers = "[", bases = "[";
    for (int i = 0; i < c.steps; ++i) {
        primes += (i > 0 ? "," : "") + decimal(c.primes[i]);
        if (i + 1 < c.steps) {
            multipliers += (i > 0 ? "," : "") + decimal(c.multipliers[i]);
            bases += (i > 0 ? "," : "") + std::to_string(c.bases[i]);
        }
    }
    return primes + "]," + multipliers + "]," + bases + "]";
}

TEST(GenerateOracle, EveryCertificateStepHoldsInPari) {
    const std::string check =
        "cert(P, R, A) = my(k = #P); if(P[k] >= 2^64 || !isprime(P[k]), return(-1));"
        "for(i = 1, k - 1, my(p = P[i], q = P[i + 1], r = R[i], a = A[i]);"
        "  if(p != 2 * r * q + 1, return(i)); if(q^2 <= p, return(i));"
        "  if(Mod(a, p)^(p - 1) != 1, return(i)); if(gcd(lift(Mod(a, p)^(2 * r)) - 1, p) != 1, return(i)));"
        "0;";
    std::vector<std::string> certificates;
    std::vector<int> sizes = {65, 100, 768, 1024, 2048, 4096};
    for (int bits : sizes) {
        const auto job = generate(GEN_PROVEN, bits);
        ASSERT_EQ(job->certificate.steps > 1, bits > 64);
        EXPECT_EQ(bn_bit_length(job->first), bits);
        certificates.push_back(gp_certificate(job->certificate));
    }
    // gp puts each argument list inside one pair of brackets: cert(P, R, A).
    std::vector<std::string> answers = gp_batch::evaluate(check, "cert#", certificates);
    ASSERT_EQ(answers.size(), certificates.size()) << "gp did not answer";
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i], "0") << sizes[i] << " bits: step " << answers[i]
                                   << " fails (-1: the last prime)";
}

}  // namespace
