// Random-prime generation through the generator itself: every kind at the
// sizes around its edges (the smallest, 64 bits where the exact path ends,
// just above it), the uniform distribution of the exact path, a source that
// fails at any word, cancel within one window, and the run's start rules.
// Large sizes are checked against GMP and PARI/GP in the oracle suite.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/prime_u64.h"
#include "core/probable_prime.h"
#include "generate/certificate.h"
#include "generate/generator.h"
#include "generation/gen_report.h"
#include "generation/generation_run.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "scripted_random.h"

namespace {

std::unique_ptr<GenerationJob> generate(int kind, int bits, RandomSource random = {}, int threads = 2) {
    auto job = std::make_unique<GenerationJob>();
    job->bits = bits;
    job->kind = kind;
    job->threads = threads;
    job->random = random;
    gen_generate(*job);
    return job;
}

u64 low(const BigNum& n) {
    return n.len == 0 ? 0 : n.limb[0];
}

bool bit_set(const BigNum& n, int bit) {
    return ((n.limb[bit / 64] >> (bit % 64)) & 1) != 0;
}

bool is_prime(const BigNum& n) {
    return n.len <= 1 ? prime_test_u64(low(n)) : probable_prime_test(n);
}

// What every result of its kind and size must satisfy.
void expect_sound(const GenerationJob& job) {
    const std::string where = std::to_string(job.kind) + "/" + std::to_string(job.bits);
    ASSERT_EQ(job.success, 1) << where;
    EXPECT_EQ(job.cancelled, 0) << where;
    EXPECT_EQ(job.exact, job.bits <= 64 ? 1 : 0) << where;
    EXPECT_GT(job.candidates.load(), 0u) << where;
    EXPECT_TRUE(is_prime(job.first)) << where;
    if (job.bits > 64 && job.kind != GEN_PROVEN) {
        EXPECT_EQ(job.rounds, 63) << where;
    }
    switch (job.kind) {
        case GEN_RSA: {
            const int k = job.bits / 2;
            EXPECT_TRUE(is_prime(job.second)) << where;
            EXPECT_GT(bn_cmp(job.first, job.second), 0) << where;
            EXPECT_EQ(bn_cmp(job.product, bn_mul(job.first, job.second)), 0) << where;
            EXPECT_EQ(bn_bit_length(job.product), job.bits) << where;
            for (const BigNum* f : {&job.first, &job.second}) {
                EXPECT_EQ(bn_bit_length(*f), k) << where;
                EXPECT_TRUE(bit_set(*f, k - 2)) << where << ": top two bits";
                EXPECT_NE(bn_mod_small(*f, RSA_E_65537), 1u) << where;
            }
            const int distance_bits = bn_bit_length(bn_sub(job.first, job.second));
            if (job.bits > 64) {
                EXPECT_GT(distance_bits, rsa_distance_exponent(job.bits)) << where;
            }
            break;
        }
        case GEN_SAFE: {
            BigNum p = job.second;
            bn_mul_add_small(p, 2, 1);
            EXPECT_EQ(bn_cmp(p, job.first), 0) << where;
            EXPECT_TRUE(is_prime(job.second)) << where;
            EXPECT_EQ(bn_bit_length(job.first), job.bits) << where;
            if (job.bits > 64) {
                EXPECT_EQ(bn_mod_small(job.first, 8), 7u) << where;
                EXPECT_EQ(bn_mod_small(job.second, 4), 3u) << where;
            }
            break;
        }
        case GEN_PROVEN: {
            const Certificate& c = job.certificate;
            std::int32_t sizes[CERTIFICATE_MAX_STEPS];
            EXPECT_EQ(c.steps, certificate_size_chain(job.bits, sizes)) << where;
            EXPECT_EQ(bn_cmp(c.primes[0], job.first), 0) << where;
            EXPECT_EQ(certificate_verify(c), 1) << where;
            EXPECT_EQ(bn_bit_length(job.first), job.bits) << where;
            break;
        }
        default:
            EXPECT_EQ(bn_bit_length(job.first), job.bits) << where;
            break;
    }
}

struct SizeCase {
    int kind;
    std::vector<int> sizes;
};

const SizeCase EDGE_SIZES[] = {
    {GEN_GENERAL, {2, 3, 17, 63, 64, 65, 66, 127, 128, 129, 256}},
    {GEN_RSA, {10, 12, 62, 64, 66, 68, 128, 130, 200, 202, 204}},
    {GEN_SAFE, {3, 4, 5, 6, 63, 64, 65, 66, 67, 130}},
    {GEN_PROVEN, {2, 3, 63, 64, 65, 66, 129, 130, 258, 300}},
};

TEST(Generation, EveryKindAtTheEdgesOfItsSizes) {
    for (const SizeCase& c : EDGE_SIZES)
        for (int bits : c.sizes) {
            ASSERT_TRUE(gen_size_valid(c.kind, bits)) << c.kind << "/" << bits;
            expect_sound(*generate(c.kind, bits));
        }
}

TEST(Generation, SmallestSizesGiveTheirFewPrimes) {
    std::set<u64> general, safe;
    for (int i = 0; i < 40; ++i) {
        general.insert(low(generate(GEN_GENERAL, 2)->first));
        const auto s = generate(GEN_SAFE, 3);
        EXPECT_EQ(low(s->second), (low(s->first) - 1) / 2);
        safe.insert(low(s->first));
        const auto rsa = generate(GEN_RSA, 10);
        EXPECT_EQ(low(rsa->first), 31u);
        EXPECT_EQ(low(rsa->second), 29u);
        EXPECT_EQ(low(rsa->product), 899u);
        ASSERT_EQ(rsa->valid_e_count, 2);
        EXPECT_EQ(rsa->valid_e[0], 17u);
        EXPECT_EQ(rsa->valid_e[1], 257u);
    }
    EXPECT_EQ(general, (std::set<u64>{2, 3}));
    EXPECT_EQ(safe, (std::set<u64>{5, 7}));
}

TEST(Generation, RsaOf64BitsHasTwoDifferent32BitPrimes) {
    for (int i = 0; i < 20; ++i) {
        const auto job = generate(GEN_RSA, 64);
        expect_sound(*job);
        u64 expected[VALID_E_MAX];
        const int count = rsa_valid_exponents(low(job->first), low(job->second), expected);
        ASSERT_EQ(job->valid_e_count, count);
        for (int k = 0; k < count; ++k) EXPECT_EQ(job->valid_e[k], expected[k]);
    }
}

TEST(Generation, ValidExponentsFollowTheirRule) {
    struct Case {
        u64 p, q;
        std::vector<u64> e;
    };
    const Case cases[] = {
        {31, 29, {17, 257}},                        // 3 and 5 divide 30; 65,537 is above 30 * 28
        {11, 7, {17}},                              // 257 is above 10 * 6
        {4294967291, 4294967279, {3, 257, 65537}},  // 5 divides p - 1, 17 divides q - 1
        {65539, 2 * 65537 + 1, {5, 17, 257}},       // 65,537 divides q - 1
    };
    for (const Case& c : cases) {
        u64 out[VALID_E_MAX];
        const int count = rsa_valid_exponents(c.p, c.q, out);
        EXPECT_EQ(std::vector<u64>(out, out + count), c.e) << c.p << ", " << c.q;
    }
}

// Chi-square of the counts against equal probabilities: with a reproducible
// stream, a draw that favours primes after long gaps (the next prime after a
// random start) fails by far.
double chi_square(const std::map<u64, int>& counts, int samples) {
    const double expected = static_cast<double>(samples) / static_cast<double>(counts.size());
    double sum = 0;
    for (const auto& [value, count] : counts) sum += (count - expected) * (count - expected) / expected;
    return sum;
}

TEST(Generation, ExactPathIsUniformOverThePrimesOfTheSize) {
    struct Case {
        int kind, bits;
        std::set<u64> outcomes;  // general: the prime; RSA: p * q; safe: p
        double limit;            // chi-square at p = 0.001 for outcomes - 1 degrees of freedom
    };
    const Case cases[] = {
        {GEN_GENERAL, 6, {37, 41, 43, 47, 53, 59, 61}, 22.46},
        {GEN_RSA, 12, {53 * 59, 53 * 61, 59 * 61}, 13.82},
        {GEN_SAFE, 6, {47, 59}, 10.83},
        {GEN_PROVEN, 7, {67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127}, 32.91},
    };
    constexpr int SAMPLES = 6000;
    for (const Case& c : cases) {
        ScriptedWords stream;
        stream.stream = true;
        stream.state = 0x5EED0000u + static_cast<u64>(c.kind);
        std::map<u64, int> counts;
        for (u64 v : c.outcomes) counts[v] = 0;
        for (int i = 0; i < SAMPLES; ++i) {
            const auto job = generate(c.kind, c.bits, stream.source(), 1);
            const u64 outcome = c.kind == GEN_RSA ? low(job->product) : low(job->first);
            ASSERT_EQ(counts.count(outcome), 1u) << c.kind << ": " << outcome;
            ++counts[outcome];
        }
        EXPECT_LT(chi_square(counts, SAMPLES), c.limit) << c.kind << "/" << c.bits;
    }
}

// The words a whole generation reads from a reproducible stream on one thread.
std::size_t words_needed(int kind, int bits, u64 seed) {
    ScriptedWords stream;
    stream.stream = true;
    stream.state = seed;
    const auto job = generate(kind, bits, stream.source(), 1);
    EXPECT_EQ(job->success, 1);
    return stream.used.load();
}

TEST(Generation, AFailingSourceStopsTheGenerationAtAnyWord) {
    set_language(lang_en_au);
    struct Case {
        int kind, bits;
    };
    const Case cases[] = {{GEN_GENERAL, 2},   {GEN_SAFE, 3},  {GEN_RSA, 10},   {GEN_PROVEN, 64},
                          {GEN_GENERAL, 200}, {GEN_RSA, 140}, {GEN_SAFE, 130}, {GEN_PROVEN, 200}};
    for (const Case& c : cases) {
        const u64 seed = 0xFA11u + static_cast<u64>(c.bits);
        const std::size_t needed = words_needed(c.kind, c.bits, seed);
        ASSERT_GT(needed, 0u);
        // Every word up to 40, else a spread that keeps the first and last words
        // (the last one of a probable prime is the seed of its confirmation).
        std::set<std::size_t> points;
        if (needed <= 40) {
            for (std::size_t k = 0; k < needed; ++k) points.insert(k);
        } else {
            for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{2}, needed / 3, needed / 2,
                                  needed - 2, needed - 1})
                points.insert(k);
        }
        for (std::size_t fail_after : points) {
            ScriptedWords stream;
            stream.stream = true;
            stream.state = seed;
            stream.fail_after = fail_after;
            const auto job = generate(c.kind, c.bits, stream.source(), 1);
            const std::string where = std::to_string(c.kind) + "/" + std::to_string(c.bits) +
                                      " failing after " + std::to_string(fail_after);
            EXPECT_EQ(job->success, 0) << where;
            EXPECT_EQ(job->random_failed.load(), 1) << where;
            EXPECT_EQ(job->cancelled, 0) << where;
            EXPECT_EQ(gen_unfinished_text(*job), text(TEXT_GENERATION_RANDOM_SOURCE_FAILED)) << where;
        }
    }
}

// ---- The run: start rules, cancel within one window ---------------------------------

struct DoneSignal {
    Event event;
    DoneSignal() { event_create(event); }
    ~DoneSignal() { event_destroy(event); }
    static void on_message(void* context, unsigned message, std::uintptr_t, std::intptr_t) {
        if (message == MSG_GENERATE_DONE) event_set(static_cast<DoneSignal*>(context)->event);
    }
    MessageSink sink() { return MessageSink{nullptr, on_message, this}; }
};

struct OwnedRun {
    std::unique_ptr<GenerationRun> run = std::make_unique<GenerationRun>();
    ~OwnedRun() { generation_stop(*run, -1); }
};

TEST(GenerationRunTest, RefusesABadSizeAndASecondStart) {
    OwnedRun owned;
    GenerationRun& run = *owned.run;
    DoneSignal done;
    GenerationSettings settings;
    settings.sink = done.sink();
    const struct {
        int kind, bits;
    } bad[] = {{GEN_RSA, 9},     {GEN_RSA, 2049},    {GEN_RSA, 4098}, {GEN_SAFE, 2},
               {GEN_GENERAL, 1}, {GEN_PROVEN, 4097}, {7, 100}};
    for (const auto& b : bad)
        EXPECT_EQ(gen_start(run, b.bits, b.kind, settings), GenStartOutcome::bad_size)
            << b.kind << "/" << b.bits;
    ASSERT_EQ(gen_start(run, 4096, GEN_GENERAL, settings), GenStartOutcome::started);
    EXPECT_EQ(gen_start(run, 64, GEN_GENERAL, settings), GenStartOutcome::busy);
    generation_cancel(run);
    ASSERT_TRUE(event_wait(done.event, 60000));
    EXPECT_FALSE(generation_ended(run));
    EXPECT_EQ(gen_start(run, 64, GEN_GENERAL, settings), GenStartOutcome::started);
    event_reset(done.event);
    ASSERT_TRUE(event_wait(done.event, 60000));
    EXPECT_TRUE(generation_ended(run));
}

TEST(GenerationRunTest, TypeListIndexChoosesTheKind) {
    const int expected[][2] = {{0, GEN_GENERAL}, {1, GEN_RSA}, {2, GEN_SAFE},
                               {3, GEN_PROVEN},  {4, GEN_RSA}, {-1, GEN_RSA}};
    for (const auto& e : expected) EXPECT_EQ(gen_kind_from_index(e[0]), e[1]) << e[0];
}

TEST(GenerationRunTest, CancelEndsALargeGenerationWithinOneWindow) {
    set_language(lang_en_au);
    const struct {
        int kind, bits;
    } cases[] = {{GEN_GENERAL, 4096}, {GEN_SAFE, 4096}, {GEN_RSA, 4096}, {GEN_PROVEN, 4096}};
    for (const auto& c : cases) {
        OwnedRun owned;
        GenerationRun& run = *owned.run;
        DoneSignal done;
        GenerationSettings settings;
        settings.sink = done.sink();
        ASSERT_EQ(gen_start(run, c.bits, c.kind, settings), GenStartOutcome::started);
        // Soon enough that no kind can finish first: an RSA pair of 2,048-bit primes
        // takes about 150 ms on an idle machine.
        sleep_ms(20);
        const double cancelled_at = clock_seconds();
        generation_cancel(run);
        // A window's survivors each stop at the next candidate, a running round within 64 squarings.
        ASSERT_TRUE(event_wait(done.event, 30000)) << c.kind;
        const double waited = clock_seconds() - cancelled_at;
        EXPECT_LT(waited, 10.0) << c.kind;
        EXPECT_FALSE(generation_ended(run)) << c.kind;
        EXPECT_EQ(run.job.cancelled, 1) << c.kind;
        EXPECT_EQ(run.job.random_failed.load(), 0) << c.kind;
        EXPECT_EQ(gen_unfinished_text(run.job), text(TEXT_GENERATION_CANCELLED)) << c.kind;
    }
}

}  // namespace
