// The uniform draw in a range: the words it keeps and the words it draws
// again, at the widths where rejection sampling goes wrong first (the full
// range, powers of two, a width just above 2^63, a single value), and a
// source that fails.
#include <gtest/gtest.h>

#include "generate/random_source.h"
#include "scripted_random.h"

namespace {

constexpr u64 TOP = ~u64{0};
constexpr u64 HALF = u64{1} << 63;

struct DrawCase {
    const char* name;
    u64 lo, hi;
    std::vector<u64> words;
    u64 expected;
    std::size_t words_used;
};

const DrawCase DRAW_CASES[] = {
    {"full range takes the raw word", 0, TOP, {0xDEADBEEFCAFEF00Dull}, 0xDEADBEEFCAFEF00Dull, 1},
    {"full range from any lo", 5, 4, {HALF + 3}, HALF + 3, 1},
    {"power of two rejects its top w words", 0, 7, {TOP - 7, TOP - 8}, (TOP - 8) % 8, 2},
    {"power of two offset by lo", 16, 23, {TOP, 13}, 16 + 5, 2},
    {"just above 2^63 keeps only words below w", 0, HALF, {HALF + 1, TOP, HALF}, HALF, 3},
    {"just above 2^63, the smallest word", 10, HALF + 10, {HALF + 1, 0}, 10, 2},
    {"one value rejects only the top word", 7, 7, {TOP, 12345}, 7, 2},
    {"two values at the very top", TOP - 1, TOP, {TOP - 1, 3}, TOP, 2},
    {"w = 3, where 2^64 - 1 is a multiple", 100, 102, {TOP, TOP - 1}, 102, 2},
};

TEST(RandomU64In, KeepsOnlyWordsBelowTheLargestMultipleOfTheWidth) {
    for (const DrawCase& c : DRAW_CASES) {
        ScriptedWords script;
        script.words = c.words;
        u64 value = 0;
        ASSERT_TRUE(random_u64_in(script.source(), c.lo, c.hi, value)) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
        EXPECT_EQ(script.used.load(), c.words_used) << c.name;
    }
}

TEST(RandomU64In, AFailingSourceGivesNoValue) {
    for (std::size_t fail_after : {std::size_t{0}, std::size_t{1}}) {
        ScriptedWords script;
        script.words = {TOP, TOP, TOP};  // every word is drawn again for w = 8
        script.fail_after = fail_after + 1;
        u64 value = 42;
        EXPECT_FALSE(random_u64_in(script.source(), 0, 7, value)) << fail_after;
    }
    ScriptedWords empty;
    empty.fail_after = 0;
    u64 value = 0;
    EXPECT_FALSE(random_u64_in(empty.source(), 0, TOP, value));
}

TEST(RandomU64In, SystemSourceStaysInRange) {
    const RandomSource system{};
    for (int i = 0; i < 1000; ++i) {
        u64 value = 0;
        ASSERT_TRUE(random_u64_in(system, 1000, 1009, value));
        ASSERT_GE(value, 1000u);
        ASSERT_LE(value, 1009u);
    }
}

}  // namespace
