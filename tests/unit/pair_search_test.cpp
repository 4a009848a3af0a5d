// The twin and Sophie Germain pair searches: known pairs at the small edges,
// the same pairs from the number-by-number and the sieved paths on both
// sides of 2^62, the first candidate of the sieve, the top of the range,
// and stopping the four threads without losing a genuine "none within
// range". The oracle suites compare the pairs with PARI/GP.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "bignum_values.h"
#include "search/pair_job.h"

using bignum_values::hex;
using bignum_values::pow2;
using bignum_values::pow2_minus;

namespace {

const char* const SEARCH_NAMES[PAIR_SEARCHES] = {"twin below", "twin above", "Sophie Germain below",
                                                 "Sophie Germain above"};

// Records each end message: the search's done flag must already be set.
struct PairMessages {
    std::atomic<int> count[PAIR_SEARCHES] = {};
    std::atomic<int> done_when_posted[PAIR_SEARCHES] = {};
    std::atomic<int> bad_word{0};
    const PairJob* job = nullptr;
};

void record_pair_message(void* context, unsigned message, std::uintptr_t word, std::intptr_t) {
    auto* log = static_cast<PairMessages*>(context);
    if (message != MSG_PAIR_RESULT || word >= PAIR_SEARCHES) {
        log->bad_word.fetch_add(1);
        return;
    }
    log->done_when_posted[word].store(log->job->done[word].load());
    log->count[word].fetch_add(1);
}

void wait_until_finished(const PairJob& job) {
    while (!pair_searches_finished(job)) sleep_ms(5);
}

}  // namespace

TEST(PairSearch, KnownPairsAtTheSmallEdges) {
    struct Case {
        u64 n;
        u64 p[PAIR_SEARCHES];  // 0: none within range
    } cases[] = {
        {0, {0, 3, 0, 2}},
        {1, {0, 3, 0, 2}},
        {2, {0, 3, 2, 3}},
        {3, {3, 5, 3, 5}},
        {1000000, {999959, 1000037, 999809, 1000151}},
    };
    static PairJob job;
    for (const Case& c : cases) {
        run_pair_searches_here(job, bn_from_u64(c.n));
        EXPECT_EQ(job.running.load(), 0);
        for (int i = 0; i < PAIR_SEARCHES; ++i) {
            EXPECT_EQ(job.done[i].load(), 1) << c.n << " " << SEARCH_NAMES[i];
            EXPECT_EQ(job.stopped[i], 0) << c.n << " " << SEARCH_NAMES[i];
            EXPECT_EQ(job.found[i], c.p[i] != 0 ? 1 : 0) << c.n << " " << SEARCH_NAMES[i];
            if (c.p[i] != 0) {
                EXPECT_EQ(hex(job.p[i]), hex(bn_from_u64(c.p[i]))) << c.n << " " << SEARCH_NAMES[i];
            }
        }
    }
}

TEST(PairSearch, NumberByNumberAndSievedPathsAgreeAround2To62) {
    // Inputs of up to 62 bits are searched number by number, larger ones
    // with the sieve; forced onto the other path, each gives the same pairs.
    const u64 two62 = u64{1} << 62;
    for (u64 n : {two62 - 1, two62, two62 + 1, two62 + 12345}) {
        for (int i = 0; i < PAIR_SEARCHES; ++i) {
            u64 exact = 0;
            BigNum sieved;
            ASSERT_EQ(pair_search_exact(n, pair_kind(i), pair_direction(i), nullptr, exact),
                      PairOutcome::found);
            ASSERT_EQ(pair_search_sieved(bn_from_u64(n), pair_kind(i), pair_direction(i), nullptr, sieved),
                      PairOutcome::found);
            EXPECT_EQ(hex(sieved), hex(bn_from_u64(exact))) << n << " " << SEARCH_NAMES[i];
        }
    }
}

TEST(PairSearch, TheSieveStartsAtTheNearestCandidateOfTheForm6kPlus5) {
    struct Case {
        BigNum n;
        PairKind kind;
        SearchDirection direction;
        bool in_range;
        BigNum start;
    } cases[] = {
        {bn_from_u64(101), PairKind::twin, SearchDirection::up, true, bn_from_u64(107)},  // 101 = 5 mod 6
        {bn_from_u64(101), PairKind::twin, SearchDirection::down, true, bn_from_u64(101)},
        {bn_from_u64(102), PairKind::twin, SearchDirection::up, true, bn_from_u64(107)},
        {bn_from_u64(102), PairKind::twin, SearchDirection::down, true, bn_from_u64(101)},
        {bn_from_u64(106), PairKind::sophie_germain, SearchDirection::down, true, bn_from_u64(101)},
        {bn_from_u64(106), PairKind::sophie_germain, SearchDirection::up, true, bn_from_u64(107)},
        {pow2_minus(4096, 1), PairKind::twin, SearchDirection::up, false, {}},
        {pow2_minus(4096, 3), PairKind::twin, SearchDirection::down, true,
         pow2_minus(4096, 5)},  // 2^4096 = 4 mod 6
        // 2^4095 - 1 = 1 (mod 6): the largest p whose 2p + 1 fits is 2^4095 - 3.
        {pow2_minus(4096, 1), PairKind::sophie_germain, SearchDirection::down, true, pow2_minus(4095, 3)},
        {pow2(4095), PairKind::sophie_germain, SearchDirection::down, true, pow2_minus(4095, 3)},
    };
    for (const Case& c : cases) {
        BigNum s;
        const bool in_range = pair_search_start(c.n, c.kind, c.direction, s);
        EXPECT_EQ(in_range, c.in_range) << hex(c.n);
        if (c.in_range) {
            EXPECT_EQ(hex(s), hex(c.start)) << hex(c.n);
        }
    }
}

TEST(PairSearch, NothingAboveTheTopOfTheRange) {
    // Twin above ends at the range's end; Sophie Germain above as soon as
    // 2p + 1 would pass 4,096 bits, which is at once for p >= 2^4095.
    BigNum p;
    EXPECT_EQ(pair_search_sieved(pow2_minus(4096, 1), PairKind::twin, SearchDirection::up, nullptr, p),
              PairOutcome::none_in_range);
    EXPECT_EQ(pair_search_sieved(pow2(4095), PairKind::sophie_germain, SearchDirection::up, nullptr, p),
              PairOutcome::none_in_range);
}

TEST(PairSearch, StoppingEndsUnfinishedSearchesButKeepsNoneWithinRange) {
    // Near 2^4096 - 1 both searches upward end at once without a pair; the
    // searches downward take minutes. A stop must end those two as stopped
    // and leave the first two as none within range.
    static PairJob job;
    PairMessages log;
    log.job = &job;
    ASSERT_EQ(start_pair_searches(job, pow2_minus(4096, 1), MessageSink{nullptr, record_pair_message, &log}),
              PAIR_SEARCHES);
    while (job.done[PAIR_TWIN_ABOVE].load() == 0 || job.done[PAIR_SG_ABOVE].load() == 0) sleep_ms(5);
    sleep_ms(50);
    const double stop_at = clock_seconds();
    stop_pair_searches(job);
    EXPECT_LT(clock_seconds() - stop_at, 5.0) << "the stop request was not seen promptly";
    EXPECT_EQ(job.running.load(), 0);
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        const bool upward = pair_direction(i) == SearchDirection::up;
        EXPECT_EQ(job.done[i].load(), 1) << SEARCH_NAMES[i];
        EXPECT_EQ(job.found[i], 0) << SEARCH_NAMES[i];
        EXPECT_EQ(job.stopped[i], upward ? 0 : 1) << SEARCH_NAMES[i];
        EXPECT_EQ(log.count[i].load(), 1) << SEARCH_NAMES[i];
        EXPECT_EQ(log.done_when_posted[i].load(), 1) << SEARCH_NAMES[i];
    }
    EXPECT_EQ(log.bad_word.load(), 0);
    EXPECT_TRUE(pair_searches_finished(job));
}

TEST(PairSearch, FourThreadsFindWhatOneThreadFinds) {
    // 2^64 + 2^40: the sieved path on four threads, against the same
    // searches run one after another on this thread.
    BigNum n = pow2(64);
    bn_add_small(n, u64{1} << 40);
    static PairJob here, threads;
    run_pair_searches_here(here, n);
    PairMessages log;
    log.job = &threads;
    start_pair_searches(threads, n, MessageSink{nullptr, record_pair_message, &log});
    wait_until_finished(threads);
    stop_pair_searches(threads);
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        ASSERT_EQ(here.found[i], 1) << SEARCH_NAMES[i];
        EXPECT_EQ(threads.found[i], 1) << SEARCH_NAMES[i];
        EXPECT_EQ(threads.stopped[i], 0) << SEARCH_NAMES[i];
        EXPECT_EQ(hex(threads.p[i]), hex(here.p[i])) << SEARCH_NAMES[i];
        EXPECT_EQ(log.count[i].load(), 1) << SEARCH_NAMES[i];
    }
}
