// Which methods exist on this processor and on narrower ones, the timing
// behind "Fastest available", and the self-test's check of every method.
#include <gtest/gtest.h>

#include <string>

#include "speed_test_support.h"
#include "speedtest/card_timing.h"
#include "speedtest/method_choice.h"
#include "speedtest/method_self_check.h"

TEST(MethodChoice, AvailabilityFollowsTheFeaturesInUse) {
    for (const FeatureLimit& f : FEATURE_LIMITS) {
        ScopedFeatureLimit limit(f.limit);
        const int features = speed_features();
        for (int method : {0, 1, 2, 3, 7}) EXPECT_TRUE(method_available(method)) << f.name << ", " << method;
        EXPECT_EQ(method_available(4), (features & SPEED_FEATURE_AVX2) != 0) << f.name;
        EXPECT_EQ(method_available(5), (features & SPEED_FEATURE_AVX512F) != 0) << f.name;
        EXPECT_FALSE(method_available(6)) << "no graphics card is ever prepared here";
        EXPECT_FALSE(method_available(-1));
        EXPECT_FALSE(method_available(8));
    }
}

TEST(MethodChoice, FastestIsAnAvailableRoundMethodAndThreeWithoutVectors) {
    {
        ScopedFeatureLimit none(0);
        EXPECT_EQ(time_fastest_32bit(), 3);
        EXPECT_EQ(time_fastest_64bit(), 3);
    }
    for (int method : {time_fastest_32bit(), time_fastest_64bit(), fastest_method(0), fastest_method(3)}) {
        EXPECT_GE(method, 3);
        EXPECT_LE(method, 5);
        EXPECT_TRUE(method_available(method)) << method;
    }
    // Kept for the process: the sizes of one class give one answer.
    EXPECT_EQ(fastest_method(0), fastest_method(1));
    EXPECT_EQ(fastest_method(2), fastest_method(3));
}

TEST(MethodSelfCheck, EveryAvailableMethodFindsTheKnownPrimes) {
    int available = 0;
    for (int method : {0, 1, 2, 3, 4, 5, 7}) available += method_available(method) ? 1 : 0;
    std::string text;
    EXPECT_EQ(method_self_check(0, text), 1) << text;
    EXPECT_EQ(text, std::to_string(available) +
                        " methods each found all 155611 primes in [0, +2^21) with the right sum");

    // Without vector features the two vector methods are not run.
    ScopedFeatureLimit none(0);
    EXPECT_EQ(method_self_check(1, text), 1) << text;
    EXPECT_EQ(text, "5 methods each found all 86219 primes in [2^35, +2^21) with the right sum");
}

TEST(MethodChoice, TheStrictlyQuickestCandidateWinsAndTiesKeepTheLowerMethod) {
    struct Case {
        double seconds[SPEED_METHOD_COUNT];
        int fastest;
    };
    const Case cases[] = {
        {{0, 0, 0, 2.0, 1.0, 1.0, 0, 0}, 4},      // a tie between 4 and 5 keeps 4
        {{0, 0, 0, 1.0, 1.0, 0.5, 0, 0}, 5},      // strictly quicker
        {{0, 0, 0, 1.0, 1.0, 1.0, 0, 0}, 3},      // all equal: the default
        {{0.1, 0.1, 0.1, 0, 0, 0, 0.1, 0.1}, 3},  // only 3, 4, 5 are candidates; none timed
        {{0, 0, 0, 0, 0, 2.0, 0, 0}, 5},          // 3 not timed, 5 alone
    };
    for (const Case& c : cases) EXPECT_EQ(fastest_of_timed(c.seconds), c.fastest) << &c - cases;

    // The timing keeps each candidate's best time, none for a method it may not run.
    ScopedFeatureLimit none(0);
    EXPECT_EQ(time_fastest_32bit(), 3);
    const MethodTimings t = method_timings();
    EXPECT_GT(t.seconds_32bit[3], 0);
    for (int method : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(t.seconds_32bit[method], 0) << method;
}

namespace {

// A made-up card: quick below 2^31, slow above, or unable to run at all.
struct FakeCard {
    int timings = 0;
    u64 first_blocks[8] = {};
    double class0 = 1e-9, class1 = 1e3;
    static double time(void* context, u64 first_block) {
        auto& self = *static_cast<FakeCard*>(context);
        self.first_blocks[self.timings++ % 8] = first_block;
        return first_block == 15259 ? self.class0 : self.class1;
    }
};

struct NoCardAfterwards {
    ~NoCardAfterwards() { set_graphics_card(GraphicsCardTimer{}); }
};

GraphicsCardTimer timer_of(FakeCard& card, int index) {
    GraphicsCardTimer t;
    t.card = index;
    t.prepared = true;
    t.time_64_blocks = FakeCard::time;
    t.context = &card;
    return t;
}

}  // namespace

TEST(MethodChoice, ACardThatWinsOnlyBelowTwoToThe31IsFastestForSizesZeroAndOne) {
    NoCardAfterwards restore;
    const int cpu_32 = fastest_method(0), cpu_64 = fastest_method(2);
    FakeCard card;
    set_graphics_card(timer_of(card, 0));
    EXPECT_TRUE(method_available(METHOD_GRAPHICS));
    EXPECT_EQ(fastest_method(0), METHOD_GRAPHICS);
    EXPECT_EQ(fastest_method(1), METHOD_GRAPHICS);
    EXPECT_EQ(fastest_method(2), cpu_64);
    EXPECT_EQ(fastest_method(3), cpu_64);
    EXPECT_EQ(card.timings, 2) << "each class is timed once for the card";
    EXPECT_EQ(card.first_blocks[0], 15259u);
    EXPECT_EQ(card.first_blocks[1], u64{1} << 19);
    EXPECT_EQ(card_timing(0).card, 0);
    EXPECT_TRUE(card_timing(0).won);
    EXPECT_FALSE(card_timing(1).won);

    // Another card is timed afresh; one that cannot run loses everywhere.
    card.class0 = -1;
    set_graphics_card(timer_of(card, 1));
    EXPECT_EQ(card_timing(0).card, NO_CARD);
    EXPECT_EQ(fastest_method(0), cpu_32);
    EXPECT_EQ(card.timings, 3);
    EXPECT_EQ(card_timing(0).card, 1);

    // Switched off: no method 6, nothing timed.
    set_graphics_card(GraphicsCardTimer{});
    EXPECT_FALSE(method_available(METHOD_GRAPHICS));
    EXPECT_EQ(fastest_method(0), cpu_32);
    EXPECT_EQ(card.timings, 3);
    EXPECT_EQ(card_timing(0).card, NO_CARD);
}

TEST(MethodChoice, TheCardMustBeatTheProcessorsSixBlocksScaledToSixtyFourOverAllThreads) {
    struct Case {
        double card, cpu;
        int threads;
        bool wins;
    };
    const Case cases[] = {
        {0.99, 6.0, 64, true},   // 6 s for six blocks: 64 s for 64, 1 s over 64 threads
        {1.00, 6.0, 64, false},  // equal is not a win
        {7.9, 6.0, 8, true},     // 64 s over 8 threads: 8 s
        {9.0, 6.0, 8, false},   {-1.0, 6.0, 1, false},  // the card could not run
    };
    for (const Case& c : cases)
        EXPECT_EQ(card_beats_cpu(c.card, c.cpu, c.threads), c.wins)
            << c.card << " " << c.cpu << " " << c.threads;
}
