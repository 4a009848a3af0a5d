// The demo tour's script: every step kind, the live prefix, comments and
// line breaks, over-long lines and words, integer arguments, and the
// built-in script itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/logic/demo_script.h"

namespace {

// "verb|first|second|live" for each step the script gives.
std::vector<std::string> steps_of(const std::string& text, bool fixed) {
    DemoScript script = demo_script_from(text);
    std::vector<std::string> out;
    DemoStep step;
    while (next_demo_step(script, fixed, step))
        out.push_back(step.verb_text + "|" + step.first + "|" + step.second + (step.live ? "|live" : ""));
    return out;
}

struct LineCase {
    const char* line;
    DemoVerb verb;
    const char* first;
    const char* second;
};

TEST(DemoScript, EveryStepKindReadsItsVerbAndArguments) {
    const LineCase cases[] = {
        {"find 1000000", DemoVerb::find, "1000000", ""},
        {"ranges 1000000000000 1000000100000", DemoVerb::ranges, "1000000000000", "1000000100000"},
        {"generate 3 512", DemoVerb::generate, "3", "512"},
        {"back", DemoVerb::back, "", ""},
        {"pause 2000", DemoVerb::pause, "2000", ""},
        // Runs of blanks and tabs separate; a third argument is dropped.
        {"  ranges\t 5  \t9 11", DemoVerb::ranges, "5", "9"},
        // Verbs are exact: another case or word is no step the tour plays.
        {"Find 7", DemoVerb::other, "7", ""},
        {"search 7", DemoVerb::other, "7", ""},
        {"findx 7", DemoVerb::other, "7", ""},
        {"   ", DemoVerb::other, "", ""},
    };
    for (const LineCase& c : cases) {
        const DemoStep step = parse_demo_line(c.line);
        EXPECT_EQ(step.verb, c.verb) << c.line;
        EXPECT_EQ(step.first, c.first) << c.line;
        EXPECT_EQ(step.second, c.second) << c.line;
        EXPECT_EQ(step.line, c.line) << "the step line is kept as written";
    }
}

TEST(DemoScript, CommentsAndEveryKindOfLineBreakAreSkipped) {
    const std::string text =
        "# a comment\r\n\r\n\r\nfind 1\rback\n\n\nranges 2 3\r\n#find 4\n  # not a comment\npause 5";
    const std::vector<std::string> expected = {"find|1|", "back||", "ranges|2|3", "#|not|a", "pause|5|"};
    EXPECT_EQ(steps_of(text, false), expected);
    EXPECT_EQ(steps_of(text, true), expected);
}

TEST(DemoScript, LiveStepsPlayOnlyOutsideFixedMode) {
    const std::string text = "live generate 1 1024\nfind 9\nlive  back\nlivefind 3\nlive\n";
    const std::vector<std::string> live = {"generate|1|1024|live", "find|9|", "back|||live", "livefind|3|",
                                           "live||"};
    const std::vector<std::string> fixed = {"find|9|", "livefind|3|", "live||"};
    EXPECT_EQ(steps_of(text, false), live);
    EXPECT_EQ(steps_of(text, true), fixed);
    DemoScript script = demo_script_from("live find 12\n");
    DemoStep step;
    ASSERT_TRUE(next_demo_step(script, false, step));
    EXPECT_EQ(step.line, "find 12") << "the prefix is not part of the step line";
}

TEST(DemoScript, LongLinesAndWordsAreCutWithoutSpilling) {
    // A line over 1,599 bytes is cut there; its rest is not read as a line of its own.
    const std::string long_number(2000, '7');
    std::vector<std::string> steps = steps_of("find " + long_number + "\nback\n", false);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], "find|" + std::string(DEMO_ARGUMENT_MAX, '7') + "|");
    EXPECT_EQ(steps[1], "back||");
    // An argument is cut to 1,399 characters and its rest does not become the next one.
    const DemoStep ranges = parse_demo_line("ranges " + std::string(1500, '1') + " 9");
    EXPECT_EQ(ranges.first, std::string(DEMO_ARGUMENT_MAX, '1'));
    EXPECT_EQ(ranges.second, "9");
    const DemoStep verb = parse_demo_line("generategenerategenerate 1 2");
    EXPECT_EQ(verb.verb_text, "generategenerat");
    EXPECT_EQ(verb.verb, DemoVerb::other);
    EXPECT_EQ(verb.first, "1");
    // The kept step line stops at 199 bytes, before a character that would not fit.
    const DemoStep cut = parse_demo_line("find " + std::string(193, '1') + "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cut.line.size(), DEMO_STEP_LINE_MAX - 1);
    EXPECT_EQ(parse_demo_line("find " + long_number).line.size(), DEMO_STEP_LINE_MAX);
}

TEST(DemoScript, ScriptEndsAtItsFirstNulAndDropsAByteOrderMark) {
    const std::string text = std::string("\xEF\xBB\xBF") + "find 1\n" + std::string(1, '\0') + "back\n";
    EXPECT_EQ(steps_of(text, false), std::vector<std::string>{"find|1|"});
    EXPECT_TRUE(steps_of("", false).empty());
    EXPECT_TRUE(steps_of("# only\r\n\r\n", false).empty());
}

TEST(DemoScript, IntegerArgumentsReadTheirLeadingDigits) {
    struct Case {
        const char* text;
        int value;
    } const cases[] = {
        {"2000", 2000}, {"+7", 7}, {"-40", -40}, {"12ms", 12}, {"99999999999", 2147483647},
        {"abc", -1},    {"", -1},  {"-", -1},    {"0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(demo_integer(c.text, -1), c.value) << "\"" << c.text << "\"";
}

TEST(DemoScript, BuiltInScriptHoldsTheTourInOrder) {
    const std::string path = std::string(QUORVEL_SOURCE_DIR) + "/resources/demo_script.txt";
    std::ifstream in(path, std::ios::binary);
#ifdef _WIN32
    if (!in) GTEST_SKIP() << "no source tree at " << path;
#else
    ASSERT_TRUE(in) << "cannot read " << path;
#endif
    std::stringstream text;
    text << in.rdbuf();
    const std::string ten_to_the_100 = "1" + std::string(100, '0');
    const std::vector<std::string> fixed = {
        "find|1000000|",
        "find|1000000000000|",
        "find|18446744073709551615|",
        "find|170141183460469231731687303715884105727|",
        "find|" + ten_to_the_100 + "|",
        "ranges|1|1000000",
        "ranges|1000000000000|1000000100000",
        "back||",
        "find|2147483647|",
    };
    EXPECT_EQ(steps_of(text.str(), true), fixed);
    std::vector<std::string> live = fixed;
    live.insert(live.begin() + 7, {"generate|1|1024|live", "generate|3|512|live"});
    EXPECT_EQ(steps_of(text.str(), false), live);
}

}  // namespace
