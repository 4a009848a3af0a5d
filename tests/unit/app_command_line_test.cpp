// The program's command line: whole-word switches, values, the substring
// switches and the refusal of over-long paths.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/logic/command_line.h"
#include "i18n/utf.h"

namespace {

std::vector<std::u16string> args(std::initializer_list<const char*> list) {
    std::vector<std::u16string> out;
    for (const char* a : list) out.push_back(utf8_to_utf16(a));
    return out;
}

std::string joined(const std::vector<std::u16string>& list) {
    std::string out;
    for (const auto& a : list) out += "[" + utf16_to_utf8(a.c_str()) + "] ";
    return out;
}

struct FlagCase {
    const char* argument;
    bool demo, fixed_demo, presentation, exit_after_tour, hidden, selftest;
};

TEST(CommandLine, FlagSwitchesAreWholeWordsInAnyCase) {
    const FlagCase cases[] = {
        {"-demo", true, false, false, false, false, false},
        {"-DEMO", true, false, false, false, false, false},
        {"-Demo-Fixed", true, true, false, false, false, false},
        {"-presentation", true, false, true, false, false, false},
        {"-exit", false, false, false, true, false, false},
        {"-hidden", false, false, false, false, true, false},
        {"-SelfTest", false, false, false, false, false, true},
        // Near misses are ignored.
        {"-demos", false, false, false, false, false, false},
        {"demo", false, false, false, false, false, false},
        {"/demo", false, false, false, false, false, false},
        {"--demo", false, false, false, false, false, false},
        {"-hidden ", false, false, false, false, false, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.argument);
        const CommandLine line = read_command_line(args({c.argument}));
        EXPECT_EQ(line.demo, c.demo);
        EXPECT_EQ(line.fixed_demo, c.fixed_demo);
        EXPECT_EQ(line.presentation, c.presentation);
        EXPECT_EQ(line.exit_after_tour, c.exit_after_tour);
        EXPECT_EQ(line.start_hidden, c.hidden);
        EXPECT_EQ(line.selftest, c.selftest);
    }
}

TEST(CommandLine, ValueSwitchesTakeTheNextArgument) {
    const CommandLine line = read_command_line(
        args({"-LANG", "de", "-out", "C:\\r\\report.txt", "stray", "-keycard", "card.html", "-hidden"}));
    EXPECT_TRUE(line.lang_given);
    EXPECT_EQ(line.lang, u"de");
    EXPECT_TRUE(line.out.given);
    EXPECT_FALSE(line.out.too_long);
    EXPECT_EQ(line.out.path, u"C:\\r\\report.txt");
    EXPECT_EQ(line.export_mode, ExportMode::key_card);
    EXPECT_EQ(line.export_path.path, u"card.html");
    EXPECT_TRUE(line.start_hidden);
}

TEST(CommandLine, ValueIsTakenEvenWhenItLooksLikeASwitch) {
    // "-lang -demo": -demo is the (unknown) language code, not a switch.
    const CommandLine line = read_command_line(args({"-lang", "-demo"}));
    EXPECT_TRUE(line.lang_given);
    EXPECT_EQ(line.lang, u"-demo");
    EXPECT_FALSE(line.demo);
}

TEST(CommandLine, LaterExportSwitchWins) {
    const CommandLine line = read_command_line(args({"-keycard", "a.html", "-dumpmenus", "m.txt"}));
    EXPECT_EQ(line.export_mode, ExportMode::menu_dump);
    EXPECT_EQ(line.export_path.path, u"m.txt");
}

TEST(CommandLine, ValueSwitchStandingLastIsIgnored) {
    for (const char* name : {"-out", "-lang", "-keycard", "-dumpmenus", "--notes-test"}) {
        SCOPED_TRACE(name);
        const CommandLine line = read_command_line(args({"-hidden", name}));
        EXPECT_TRUE(line.start_hidden);
        EXPECT_FALSE(line.out.given);
        EXPECT_FALSE(line.lang_given);
        EXPECT_EQ(line.export_mode, ExportMode::none);
        EXPECT_FALSE(line.notes_test.given);
    }
}

TEST(CommandLine, NotesTestIsComparedExactly) {
    EXPECT_TRUE(read_command_line(args({"--notes-test", "r.txt"})).notes_test.given);
    const CommandLine upper = read_command_line(args({"--NOTES-TEST", "r.txt"}));
    EXPECT_FALSE(upper.notes_test.given);
}

TEST(CommandLine, SubstringSwitchesAreFoundInsideArguments) {
    const CommandLine line = read_command_line(args({"xdebug=yes", "crashtest=yes,", "/oclcpu", "/gpu2"}));
    EXPECT_TRUE(line.debug);
    EXPECT_TRUE(line.crash_test);
    EXPECT_TRUE(line.opencl_cpu);
    EXPECT_TRUE(line.gpu);
    EXPECT_EQ(line.gpu_index, 2);
    EXPECT_FALSE(line.bench);
    // Found as written: no case folding.
    const CommandLine upper = read_command_line(args({"DEBUG=YES", "/GPU"}));
    EXPECT_FALSE(upper.debug);
    EXPECT_FALSE(upper.gpu);
}

// A path after a value switch may contain any of the substring switches; it
// must start none of their modes.
TEST(CommandLine, SubstringSwitchesAreNotFoundInAnotherSwitchsValue) {
    const char* const value = "C:\\debug=yes\\crashtest=yes\\x /oclcpu /gpu3 /bench 1 2\\out.txt";
    for (const char* name : {"-out", "-keycard", "-dumpmenus", "--notes-test", "-lang"}) {
        const auto list = args({"-hidden", name, value});
        SCOPED_TRACE(joined(list));
        const CommandLine line = read_command_line(list);
        EXPECT_TRUE(line.start_hidden);
        EXPECT_FALSE(line.debug);
        EXPECT_FALSE(line.crash_test);
        EXPECT_FALSE(line.opencl_cpu);
        EXPECT_FALSE(line.gpu);
        EXPECT_FALSE(line.bench);
    }
    // The same text as an argument of its own is read.
    const CommandLine line = read_command_line(args({value}));
    EXPECT_TRUE(line.debug && line.crash_test && line.opencl_cpu && line.gpu && line.bench);
    EXPECT_EQ(line.gpu_index, 3);
}

TEST(CommandLine, GpuIndexIsTheDigitRightAfterTheSwitch) {
    const struct {
        std::initializer_list<const char*> arguments;
        int index;
    } cases[] = {
        {{"/gpu"}, 0},      {{"/gpu0"}, 0},  {{"/gpu7"}, 7},          {{"/gpux"}, 0},
        {{"/gpu", "3"}, 0}, {{"/gpu12"}, 1}, {{"/gpu1", "/gpu2"}, 1},  // the first one counts
    };
    for (const auto& c : cases) {
        const auto list = args(c.arguments);
        SCOPED_TRACE(joined(list));
        const CommandLine line = read_command_line(list);
        EXPECT_TRUE(line.gpu);
        EXPECT_EQ(line.gpu_index, c.index);
    }
}

TEST(CommandLine, BenchNumbersReadLikeTheBenchPattern) {
    const struct {
        std::initializer_list<const char*> arguments;
        int count;
        long long values[BENCH_ARGUMENTS_MAX];
    } cases[] = {
        {{"/bench"}, 0, {}},
        {{"/bench", "5", "1", "0", "0", "24"}, 5, {5, 1, 0, 0, 24}},
        {{"/bench", "3", "3", "0", "0", "0", "0x80"}, 6, {3, 3, 0, 0, 0, 0x80}},
        {{"/bench", "3", "3", "0", "0", "0", "010"}, 6, {3, 3, 0, 0, 0, 8}},
        {{"/bench", "1", "2", "3", "4", "5", "6", "7"}, 6, {1, 2, 3, 4, 5, 6}},
        {{"/bench", "-2", "+1"}, 2, {-2, 1}},
        // Only the last number may be hex: "0x80" earlier reads as 0.
        {{"/bench", "0x80", "4"}, 1, {0}},
        // Anything glued to "/bench" is skipped with it.
        {{"/bench5", "7"}, 1, {7}},
        {{"x/bench", "2"}, 1, {2}},
        // Reading stops at the first argument that is not a number.
        {{"/bench", "5", "-lang", "de", "9"}, 1, {5}},
        {{"/bench", "5x", "9"}, 1, {5}},
        {{"/bench", "99999999999999999999999"}, 1, {9223372036854775807LL}},
    };
    for (const auto& c : cases) {
        const auto list = args(c.arguments);
        SCOPED_TRACE(joined(list));
        const CommandLine line = read_command_line(list);
        EXPECT_TRUE(line.bench);
        ASSERT_EQ(line.bench_arguments.count, c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(line.bench_arguments.value[i], c.values[i]) << "number " << i;
    }
}

TEST(CommandLine, LongestPathIsKeptAndALongerOneRefusedWhole) {
    const std::string longest(SWITCH_PATH_MAX, 'p');
    const std::string longer(SWITCH_PATH_MAX + 1, 'p');
    for (const char* name : {"-out", "-keycard", "-dumpmenus", "--notes-test"}) {
        SCOPED_TRACE(name);
        const CommandLine kept = read_command_line(args({name, longest.c_str()}));
        const CommandLine refused = read_command_line(args({name, longer.c_str()}));
        const SwitchPath& k = std::string(name) == "-out"           ? kept.out
                              : std::string(name) == "--notes-test" ? kept.notes_test
                                                                    : kept.export_path;
        const SwitchPath& r = std::string(name) == "-out"           ? refused.out
                              : std::string(name) == "--notes-test" ? refused.notes_test
                                                                    : refused.export_path;
        EXPECT_TRUE(k.given);
        EXPECT_FALSE(k.too_long);
        EXPECT_EQ(k.path.size(), SWITCH_PATH_MAX);
        EXPECT_TRUE(command_line_problems(kept).empty());

        EXPECT_TRUE(r.given);
        EXPECT_TRUE(r.too_long);
        EXPECT_TRUE(r.path.empty()) << "a refused path must not be cut to a different one";
        const auto problems = command_line_problems(refused);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind(name, 0), 0u) << problems[0];
    }
}

TEST(CommandLine, PathLengthCountsUtf16Units) {
    // 129 characters outside the BMP are 258 units: kept; one more is 260: refused.
    std::string path;
    for (int i = 0; i < 129; ++i) path += "\xF0\x9F\x98\x80";
    EXPECT_FALSE(read_command_line(args({"-out", path.c_str()})).out.too_long);
    path += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(read_command_line(args({"-out", path.c_str()})).out.too_long);
}

}  // namespace
