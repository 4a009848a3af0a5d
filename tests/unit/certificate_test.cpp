// Pocklington certificates: the size chain, Maurer chains that verify, and
// certificates changed in one place (a multiplier, a prime, a size, a base,
// the step count, the bottom prime) that must not. A composite that passes
// every equation but q^2 > p shows why that one is checked.
#include "generate/certificate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "generate/maurer.h"

namespace {

std::vector<int> chain(int bits) {
    std::int32_t sizes[CERTIFICATE_MAX_STEPS];
    const int steps = certificate_size_chain(bits, sizes);
    return std::vector<int>(sizes, sizes + steps);
}

TEST(Certificate, SizeChainHalvesDownTo64Bits) {
    EXPECT_EQ(chain(2), (std::vector<int>{2}));
    EXPECT_EQ(chain(64), (std::vector<int>{64}));
    EXPECT_EQ(chain(65), (std::vector<int>{65, 34}));
    EXPECT_EQ(chain(768), (std::vector<int>{768, 386, 195, 99, 51}));
    EXPECT_EQ(chain(4096), (std::vector<int>{4096, 2050, 1027, 515, 259, 131, 67, 35}));
    for (int bits = 65; bits <= 4096; ++bits) {
        const std::vector<int> sizes = chain(bits);
        ASSERT_LE(sizes.size(), 8u) << bits;
        EXPECT_GE(sizes.back(), 34) << bits;
        EXPECT_LE(sizes.back(), 64) << bits;
    }
}

std::unique_ptr<GenerationJob> proven(int bits) {
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = GEN_PROVEN;
    job->threads = 2;
    EXPECT_EQ(maurer_generate(*job), 1) << bits;
    return job;
}

TEST(Certificate, MaurerChainsVerifyStepByStep) {
    for (int bits : {65, 768}) {
        const auto job = proven(bits);
        const Certificate& c = job->certificate;
        ASSERT_EQ(std::vector<int>(c.sizes, c.sizes + c.steps), chain(bits));
        EXPECT_EQ(certificate_verify(c), 1);
        EXPECT_EQ(bn_cmp(c.primes[0], job->first), 0);
        EXPECT_EQ(c.bases[c.steps - 1], 0);
        EXPECT_EQ(c.multipliers[c.steps - 1].len, 0);
        for (int i = 0; i + 1 < c.steps; ++i) {
            EXPECT_GE(c.bases[i], 2) << i;
            EXPECT_LE(c.bases[i], 13) << i;
            EXPECT_EQ(bn_bit_length(c.primes[i]), c.sizes[i]) << i;
        }
    }
}

BigNum plus(const BigNum& n, u64 k) {
    BigNum r = n;
    bn_add_small(r, k);
    return r;
}

TEST(Certificate, AChangeAnywhereIsRejected) {
    const auto job = proven(768);
    const Certificate original = job->certificate;
    ASSERT_EQ(original.steps, 5);
    using F = CertificateFault;
    const struct {
        const char* what;
        std::function<void(Certificate&)> change;
        int step;  // the first failing step, from the bottom up
        CertificateFault fault;
    } changes[] = {
        {"R_0 + 1", [](Certificate& c) { c.multipliers[0] = plus(c.multipliers[0], 1); }, 0, F::equation},
        {"R_2 + 1", [](Certificate& c) { c.multipliers[2] = plus(c.multipliers[2], 1); }, 2, F::equation},
        {"p_0 + 2", [](Certificate& c) { c.primes[0] = plus(c.primes[0], 2); }, 0, F::equation},
        {"p_1 + 2", [](Certificate& c) { c.primes[1] = plus(c.primes[1], 2); }, 1, F::equation},
        {"bottom prime + 1", [](Certificate& c) { c.primes[4] = plus(c.primes[4], 1); }, 4, F::not_exact},
        {"a size off by one", [](Certificate& c) { c.sizes[1] += 1; }, 1, F::size},
        {"the top step claims the exact test", [](Certificate& c) { c.bases[0] = 0; }, 0, F::not_exact},
        {"base 1", [](Certificate& c) { c.bases[0] = 1; }, 0, F::bad_base},
        {"a negative base", [](Certificate& c) { c.bases[2] = -2; }, 2, F::bad_base},
        {"the bottom step claims a base", [](Certificate& c) { c.bases[4] = 2; }, 4, F::chain_ends},
        {"no steps", [](Certificate& c) { c.steps = 0; }, 0, F::step_count},
        {"more steps than the record holds", [](Certificate& c) { c.steps = CERTIFICATE_MAX_STEPS + 1; }, 0,
         F::step_count},
        {"the chain cut above its bottom", [](Certificate& c) { c.steps = 4; }, 3, F::chain_ends},
        {"a size above the limit", [](Certificate& c) { c.sizes[0] = MAX_BITS + 1; }, 0, F::size},
    };
    for (const auto& change : changes) {
        Certificate c = original;
        change.change(c);
        EXPECT_EQ(certificate_verify(c), 0) << change.what;
        const CertificateCheck check = certificate_check(c);
        EXPECT_EQ(check.step, change.step) << change.what;
        EXPECT_EQ(check.fault, change.fault) << change.what;
    }
    EXPECT_EQ(certificate_verify(original), 1);
}

Certificate two_steps(u64 p, u64 R, u64 q, int base) {
    Certificate c;
    c.steps = 2;
    c.primes[0] = bn_from_u64(p);
    c.multipliers[0] = bn_from_u64(R);
    c.bases[0] = base;
    c.primes[1] = bn_from_u64(q);
    for (int i = 0; i < 2; ++i) c.sizes[i] = bn_bit_length(c.primes[i]);
    return c;
}

TEST(Certificate, SmallHandMadeChains) {
    // 23 = 2*1*11 + 1, 11^2 > 23; 5^22 = 1 and gcd(5^2 - 1, 23) = 1.
    EXPECT_EQ(certificate_verify(two_steps(23, 1, 11, 5)), 1);
    // 341 = 11 * 31 = 2*34*5 + 1: 2^340 = 1 (mod 341) and gcd(2^68 - 1, 341) = 1, so
    // only 5^2 <= 341 stands between this composite and a proof.
    const Certificate composite = two_steps(341, 34, 5, 2);
    EXPECT_EQ(
        pocklington_step(composite.primes[0], composite.multipliers[0], composite.primes[1], 2, nullptr),
        PocklingtonOutcome::proven);
    EXPECT_EQ(certificate_verify(composite), 0);
    // 25 = 2*12*1 + 1 rests on q = 1, which the exact test does not call prime.
    EXPECT_EQ(certificate_verify(two_steps(25, 12, 1, 2)), 0);
    // 15 = 2*1*7 + 1 with 7^2 > 15: the composite fails at 2^14 = 4 (mod 15).
    EXPECT_EQ(certificate_check(two_steps(15, 1, 7, 2)).fault, CertificateFault::pocklington);
}

TEST(Certificate, PocklingtonStepTellsTheThreeOutcomes) {
    const BigNum p = bn_from_u64(23), q = bn_from_u64(11), R = bn_from_u64(1);
    EXPECT_EQ(pocklington_step(p, R, q, 5, nullptr), PocklingtonOutcome::proven);
    // 22 = 2*1*11: a^2 = 1 for a = 22 = -1, so gcd(a^2 - 1, 23) = 23.
    EXPECT_EQ(pocklington_step(p, R, q, 22, nullptr), PocklingtonOutcome::next_base);
    // 341 = 2*17*10 + 1 with base 3: 3^340 != 1 (mod 341).
    EXPECT_EQ(pocklington_step(bn_from_u64(341), bn_from_u64(10), bn_from_u64(17), 3, nullptr),
              PocklingtonOutcome::composite);
    CancelFlag stop{1};
    EXPECT_EQ(pocklington_step(p, R, q, 5, &stop), PocklingtonOutcome::stopped);
}

}  // namespace
