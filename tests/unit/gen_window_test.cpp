// The generation window's sieve against trial division: a candidate
// survives exactly when no sieving prime divides it (nor, for a safe prime,
// 2q + 1) and, for RSA, it is not 1 mod 65,537; and a window's start has the
// bits its kind asks for.
#include "generate/gen_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "generate/sieve_primes.h"
#include "scripted_random.h"

namespace {

bool divisible_below(const BigNum& n, std::uint32_t bound) {
    const SievePrimes primes = gen_sieve_primes();
    for (int i = 0; i < primes.count && primes.p[i] < bound; ++i)
        if (bn_mod_small(n, primes.p[i]) == 0) return true;
    return false;
}

bool should_survive(const BigNum& c, int kind, std::uint32_t bound) {
    if (divisible_below(c, bound)) return false;
    if (kind == GEN_SAFE) {
        BigNum p = c;
        bn_mul_add_small(p, 2, 1);
        if (divisible_below(p, bound)) return false;
    }
    return !(kind == GEN_RSA && bn_mod_small(c, RSA_E_65537) == 1);
}

TEST(GenWindow, SieveKeepsExactlyTheCandidatesWithoutASmallFactor) {
    const std::uint32_t bound = 1u << 10;
    for (int kind : {GEN_GENERAL, GEN_RSA, GEN_SAFE}) {
        for (int bits : {65, 300}) {
            ScriptedWords stream;
            stream.stream = true;
            stream.state = static_cast<u64>(kind * 10000 + bits);
            GenerationJob job;
            job.random = stream.source();
            BigNum start;
            ASSERT_TRUE(gen_window_start(job, bits, kind, start));
            std::vector<unsigned char> survivor(GEN_WINDOW);
            gen_window_sieve(start, kind, bound, survivor.data());
            int survivors = 0;
            for (int i = 0; i < GEN_WINDOW; ++i) {
                BigNum c = start;
                bn_add_small(c, static_cast<u64>(gen_window_step(kind)) * static_cast<u64>(i));
                ASSERT_EQ(survivor[i] != 0, should_survive(c, kind, bound))
                    << kind << "/" << bits << " index " << i;
                survivors += survivor[i];
            }
            EXPECT_GT(survivors, 0) << kind << "/" << bits;
        }
    }
}

TEST(GenWindow, SurvivorsOfTheDeepestSieveHaveNoFactorBelowItsBound) {
    ScriptedWords stream;
    stream.stream = true;
    stream.state = 2026;
    GenerationJob job;
    job.random = stream.source();
    BigNum start;
    ASSERT_TRUE(gen_window_start(job, 2048, GEN_SAFE, start));
    std::vector<unsigned char> survivor(GEN_WINDOW);
    gen_window_sieve(start, GEN_SAFE, GEN_SIEVE_LIMIT, survivor.data());
    int checked = 0;
    for (int i = 0; i < GEN_WINDOW && checked < 6; ++i) {
        if (survivor[i] == 0) continue;
        BigNum c = start;
        bn_add_small(c, 4 * static_cast<u64>(i));
        EXPECT_TRUE(should_survive(c, GEN_SAFE, GEN_SIEVE_LIMIT)) << "index " << i;
        ++checked;
    }
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(gen_sieve_primes().count, 82024);  // the odd primes below 2^20
}

TEST(GenWindow, StartHasTheBitsOfItsKind) {
    ScriptedWords zeros;
    zeros.words = std::vector<u64>(64, 0);
    ScriptedWords ones;
    ones.words = std::vector<u64>(64, ~u64{0});
    for (ScriptedWords* words : {&zeros, &ones}) {
        for (int bits : {65, 128, 129, 4096}) {
            for (int kind : {GEN_GENERAL, GEN_RSA, GEN_SAFE}) {
                words->used = 0;
                GenerationJob job;
                job.random = words->source();
                BigNum s;
                ASSERT_TRUE(gen_window_start(job, bits, kind, s));
                const int g = kind == GEN_SAFE ? bits - 1 : bits;
                EXPECT_EQ(bn_bit_length(s), g) << kind << "/" << bits;
                EXPECT_EQ(bn_mod_small(s, 2), 1u);
                if (kind == GEN_SAFE) {
                    EXPECT_EQ(bn_mod_small(s, 4), 3u);
                }
                if (kind == GEN_RSA) {
                    EXPECT_NE((s.limb[(g - 2) / 64] >> ((g - 2) % 64)) & 1, 0u);
                }
                EXPECT_EQ(words->used.load(), static_cast<std::size_t>((g + 63) / 64));
            }
        }
    }
}

}  // namespace
