// Switches and commands whose features are not built yet: a windowless mode
// ends with its own failure code and a line for the console and the log,
// never a silent window; a switch of the window run is named in the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/command_line.h"
#include "app/logic/menu_commands.h"
#include "app/logic/menu_tree.h"
#include "app/logic/not_in_this_version.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"

namespace {

CommandLine line_of(const std::vector<const char*>& list) {
    std::vector<std::u16string> arguments;
    for (const char* a : list) arguments.push_back(utf8_to_utf16(a));
    return read_command_line(arguments);
}

const std::string LONG_PATH = "C:\\" + std::string(300, 'd') + "\\card.html";

class NotInThisVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = current_language();
        set_language(lang_en_au);
    }
    void TearDown() override { set_language(previous_); }
    int previous_ = 0;
};

TEST_F(NotInThisVersionTest, TheFirstWindowlessModeDecidesTheExitAndEverySwitchIsNamed) {
    const std::string gpu_note =
        "The graphics card is not in this version of Quorvel: the switch /gpu was not used.";
    const std::string oclcpu_note =
        "The graphics card is not in this version of Quorvel: the switch /oclcpu was not used.";
    const struct {
        std::vector<const char*> arguments;
        bool ends_process;
        int exit_code;
        std::vector<std::string> lines;
        std::string window_note;
    } cases[] = {
        // clang-format off
        {{}, false, 0, {}, ""},
        {{"-lang", "de", "-hidden"}, false, 0, {}, ""},
        {{"-selftest"}, true, 1, {"-selftest: the self-test is not in this version (exit code 1)"}, ""},
        // The report -out asks for is not written either.
        {{"-selftest", "-out", "C:\\r.txt"}, true, 2,
         {"-selftest: the self-test is not in this version (exit code 2)"}, ""},
        // The keyboard card is built: it runs (a refused path is reported
        // with the command line's problems), and the self-test after it is only named.
        {{"-keycard", "C:\\card.html"}, false, 0, {}, ""},
        {{"-keycard", LONG_PATH.c_str()}, false, 0, {}, ""},
        {{"-keycard", "C:\\card.html", "-selftest"}, false, 0,
         {"-selftest: the self-test is not in this version"}, ""},
        // The notebook test is built: it runs, and the self-test after it is only named.
        {{"--notes-test", "C:\\notes.txt", "-selftest"}, false, 0,
         {"-selftest: the self-test is not in this version"}, ""},
        {{"/bench", "5", "1"}, true, 2,
         {"/bench: the headless benchmark is not in this version (exit code 2)"}, ""},
        // The crash test is built and comes first: it raises its fault, and
        // a self-test after it is only named.
        {{"crashtest=yes", "-selftest"}, false, 0, {"-selftest: the self-test is not in this version"}, ""},
        // Start-up reaches /bench before -selftest.
        {{"-selftest", "/bench"}, true, 2,
         {"/bench: the headless benchmark is not in this version (exit code 2)",
          "-selftest: the self-test is not in this version"}, ""},
        // The menu dump comes first and runs; the self-test is never reached.
        {{"-dumpmenus", "C:\\menus.txt", "-selftest"}, false, 0,
         {"-selftest: the self-test is not in this version"}, ""},
        // A value switch standing last is ignored: a window run.
        {{"-dumpmenus"}, false, 0, {}, ""},
        {{"/gpu1", "/oclcpu"}, false, 0,
         {"/oclcpu: the graphics card is not in this version", "/gpu: the graphics card is not in this version"},
         oclcpu_note + "\r\n" + gpu_note},
        // No window opens, so no window note.
        {{"/gpu", "/bench", "5", "1"}, true, 2,
         {"/bench: the headless benchmark is not in this version (exit code 2)",
          "/gpu: the graphics card is not in this version"}, ""},
        // A switch inside another switch's value asks for nothing.
        {{"-out", "C:\\x\\crashtest=yes\\gpu"}, false, 0, {}, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(a).substr(0, 40) + " ";
        SCOPED_TRACE(shown);
        const NotInThisVersion n = not_in_this_version(line_of(c.arguments));
        EXPECT_EQ(n.ends_process, c.ends_process);
        EXPECT_EQ(n.exit_code, c.exit_code);
        EXPECT_EQ(n.lines, c.lines);
        EXPECT_EQ(utf16_to_utf8(n.window_note.c_str()), c.window_note);
    }
}

TEST_F(NotInThisVersionTest, TheWindowNoteIsInTheProgramsLanguage) {
    set_language(lang_de);
    const std::string note = utf16_to_utf8(not_in_this_version(line_of({"/gpu"})).window_note.c_str());
    EXPECT_EQ(note,
              "Die Grafikkarte ist in dieser Version von Quorvel nicht enthalten: Der Schalter /gpu wurde "
              "nicht verwendet.");
}

TEST_F(NotInThisVersionTest, RunSpeedTestRuns) {
    // The speed test is built: its item and key are enabled and nothing says otherwise.
    EXPECT_TRUE(command_built(CMD_RUN_SPEED_TEST));
    EXPECT_TRUE(command_built(CMD_CANCEL_SPEED_TEST));
    for (int command : {CMD_RUN_SPEED_TEST, CMD_COPY_RESULT, CMD_GENERATE_SCREEN, CMD_CERTAINTY_MAXIMUM})
        EXPECT_EQ(command_not_built(command), nullptr) << command;
}

}  // namespace
