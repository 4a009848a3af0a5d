// Which methods exist on this processor and on narrower ones, the timing
// behind "Fastest available", and the self-test's check of every method.
#include <gtest/gtest.h>

#include <string>

#include "speed_test_support.h"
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
