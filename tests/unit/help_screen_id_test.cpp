// The screen directory: reading a typed screen ID (prefix, leading zeros,
// blanks, other prefixes, numbers out of range and long runs of digits
// that must never wrap into a screen), and every screen's record.
#include <gtest/gtest.h>

#include <string>

#include "app/logic/menu_commands.h"
#include "app/logic/recent_actions.h"
#include "help/screen_directory.h"
#include "help/screen_help_text.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

// Sets the current language for one scope and restores the previous language on destruction,
// including after a failed ASSERT.
class LanguageScope {
public:
    explicit LanguageScope(int lang) : previous_(current_language()) { set_language(lang); }
    ~LanguageScope() { set_language(previous_); }

private:
    int previous_;
};

// Converts to UTF-8 for failure messages.
std::string utf8(const std::u16string& s) {
    return utf16_to_utf8(s.c_str());
}

TEST(ScreenId, ReadsTheTypedIdOrNone) {
    const struct {
        const char16_t* typed;
        int screen;
    } cases[] = {
        // The forms a user types.
        {u"QVL-S-003", 3},
        {u"qvl-s-10", 10},
        {u"Qvl-S-012", 12},
        {u"3", 3},
        {u"003", 3},
        {u"12", 12},
        {u"QVL-S-1", 1},
        {u"0000000000000000000000000000000009", 9},  // zeros lead, nothing wraps
        // Blanks around it are ignored; inside, they are not.
        {u" 3 ", 3},
        {u"\tQVL-S-004  ", 4},
        {u"QVL-S- 3", 0},
        {u"3 4", 0},
        // Out of range.
        {u"0", 0},
        {u"13", 0},
        {u"QVL-S-000", 0},
        {u"QVL-S-013", 0},
        {u"999", 0},
        // Long runs of digits that wrap to a screen in 32 or 64 bits.
        {u"4294967299", 0},            // 2^32 + 3
        {u"QVL-S-4294967305", 0},      // 2^32 + 9
        {u"18446744073709551619", 0},  // 2^64 + 3
        {u"100000000000000000000000000000000000000000000000000000000000003", 0},
        // Other prefixes name no screen.
        {u"QVL-E-003", 0},
        {u"S-003", 0},
        {u"screen 3", 0},
        {u"#3", 0},
        {u"-3", 0},
        {u"+3", 0},
        {u"3x", 0},
        {u"QVL-S-", 0},
        {u"", 0},
        {u"   ", 0},
        {u"\uff13", 0},  // a full-width digit
    };
    // A result of 0 means no screen. Valid screens run from 1 to 12, so 0, 13 and any wrapped
    // value are all rejected.
    for (const auto& c : cases) EXPECT_EQ(parse_screen_id(c.typed), c.screen) << utf8(c.typed);
}

// 62 zeros and "7" make 63 characters, giving 7. With "07" the 7 is the 64th character and is not
// read, so the result is 0. Leading blanks also count toward the 63.
TEST(ScreenId, ReadsOnlyTheFirst63Characters) {
    const std::u16string zeros(62, u'0');
    EXPECT_EQ(parse_screen_id(zeros + u"7"), 7);
    EXPECT_EQ(parse_screen_id(zeros + u"07"), 0) << "the 7 is the 64th character";
    EXPECT_EQ(parse_screen_id(std::u16string(62, u' ') + u"5"), 5);
}

// Each screen's record must be complete in every language. The help body is the name, the ID in
// brackets, a blank line, and the description ending in CR LF. What's This is "name: description".
TEST(ScreenDirectory, EveryScreenHasItsRecordInEveryLanguage) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        LanguageScope scope(lang);
        for (int number = SCREEN_FIRST; number <= SCREEN_LAST; ++number) {
            const std::string where =
                std::string(language_code_utf8(lang)) + " screen " + std::to_string(number);
            // ASSERT stops here, so the record functions are never called for a screen that is not
            // known.
            ASSERT_TRUE(screen_known(number)) << where;
            const std::u16string name = screen_display_name(number);
            EXPECT_FALSE(name.empty()) << where;
            EXPECT_EQ(name.find(u'&'), std::u16string::npos) << where << ": " << utf8(name);
            EXPECT_FALSE(screen_description(number).empty()) << where;
            EXPECT_FALSE(screen_how_to_reach(number).empty()) << where;
            const std::u16string body = screen_help_body(number);
            const std::u16string opening = name + u" (" + screen_id_text(number) + u")\r\n\r\n";
            EXPECT_EQ(body.substr(0, opening.size()), opening) << where << ": " << utf8(body);
            EXPECT_EQ(body.substr(opening.size()), screen_description(number) + u"\r\n") << where;
            EXPECT_EQ(screen_help_title(number), format_text(text(TEXT_SCREEN_HELP_TITLE), {name})) << where;
            EXPECT_EQ(whats_this_text(number), name + u": " + screen_description(number)) << where;
        }
    }
}

TEST(ScreenDirectory, EnglishNamesAndCommandsOfTheDirectory) {
    LanguageScope scope(lang_de);  // the log names stay English whatever the language
    // Screens with CMD_NONE, and Go to a screen ID itself, are the ones that cannot be opened from
    // Go to.
    const struct {
        int number;
        const char* log_name;
        int command;
        bool opens_from_go_to;
    } cases[] = {
        {SCREEN_FIND, "QVL-S-001 Find Nearest Prime", CMD_NONE, false},
        {SCREEN_BENCHMARK, "QVL-S-002 Benchmark", CMD_SHOW_HISTORY, true},
        {SCREEN_GENERATE, "QVL-S-003 Generate", CMD_GENERATE_SCREEN, true},
        {SCREEN_RANGES, "QVL-S-004 Prime Range", CMD_RANGES_SCREEN, true},
        {SCREEN_HELP, "QVL-S-005 Help", CMD_HELP, true},
        {SCREEN_ABOUT, "QVL-S-006 About Quorvel", CMD_ABOUT, true},
        {SCREEN_WHATS_NEW, "QVL-S-007 What's new", CMD_WHATS_NEW, true},
        {SCREEN_FIND_COMMAND, "QVL-S-008 Find a command", CMD_FIND_COMMAND, true},
        {SCREEN_GO_TO_SCREEN_ID, "QVL-S-009 Go to a screen ID", CMD_GO_TO_SCREEN_ID, false},
        {SCREEN_CRASH_REPORT, "QVL-S-010 Quorvel closed unexpectedly", CMD_NONE, false},
        {SCREEN_SUPPORT_BUNDLE, "QVL-S-011 Quorvel - support bundle", CMD_SUPPORT_BUNDLE, true},
        {SCREEN_PROBLEM_REPORT, "QVL-S-012 Quorvel - report a problem", CMD_REPORT_PROBLEM, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen_log_name(c.number), c.log_name);
        EXPECT_EQ(screen_command(c.number), c.command) << c.log_name;
        EXPECT_EQ(screen_opens_from_go_to(c.number), c.opens_from_go_to) << c.log_name;
    }
    // Numbers outside 1 to 12 are not known, and their command is CMD_NONE.
    EXPECT_FALSE(screen_known(0));
    EXPECT_FALSE(screen_known(13));
    EXPECT_EQ(screen_command(13), CMD_NONE);
}

TEST(ScreenHelp, TextsOfTheDialogsInEnglish) {
    LanguageScope scope(lang_en_au);
    EXPECT_EQ(utf8(screen_help_title(SCREEN_GENERATE)), "Help - Generate");
    EXPECT_EQ(
        utf8(screen_help_body(SCREEN_GENERATE)),
        "Generate (QVL-S-003)\r\n\r\nMakes random primes: a general prime, RSA key primes, a safe prime or "
        "a proven prime with its certificate, of the size you choose.\r\n");
    // An unknown screen still gets a generic title, and its body still shows the ID text,
    // QVL-S-013.
    EXPECT_EQ(utf8(screen_help_title(13)), "Help - this screen");
    EXPECT_EQ(utf8(screen_help_body(13)), "There is no help for screen QVL-S-013 yet.\r\n");
    // Screen 0 gets no What's This text.
    EXPECT_EQ(whats_this_text(0), u"");
    // Go to a screen ID: a known screen, itself, the crash offer, and none.
    EXPECT_EQ(utf8(go_to_screen_text(10)),
              "QVL-S-010  Quorvel closed unexpectedly\r\n\r\nOffered when Quorvel starts after it closed "
              "unexpectedly.");
    // Screen 9 shows its own menu path and key.
    EXPECT_EQ(utf8(go_to_screen_text(9)),
              "QVL-S-009  Go to a screen ID\r\n\r\nHelp > Go to a screen ID... (Alt+S).");
    // 0 shows the typing instructions instead of a screen.
    EXPECT_EQ(utf8(go_to_screen_text(0)),
              "Type the ID shown in grey at the foot of a window, for example QVL-S-003 or just 3.");
}

TEST(ScreenHelp, TheHelpWindowListsEveryScreen) {
    LanguageScope scope(lang_ja);
    const std::u16string all = all_screens_help();
    // Each search starts after the previous heading, so the headings must appear in screen order.
    std::size_t at = 0;
    for (int number = SCREEN_FIRST; number <= SCREEN_LAST; ++number) {
        const std::u16string heading =
            screen_display_name(number) + u" (" + screen_id_text(number) + u")\r\n";
        const std::size_t found = all.find(heading, at);
        ASSERT_NE(found, std::u16string::npos) << "screen " << number;
        // Each screen's how-to-reach text must come after its own heading.
        EXPECT_NE(all.find(screen_how_to_reach(number), found), std::u16string::npos) << "screen " << number;
        at = found + heading.size();
    }
}

TEST(ScreenHelp, AScreenChangeIsLoggedAndKeptInEnglish) {
    LanguageScope scope(lang_ar);
    // Clears the shared log before and after the check, so no entries carry over to other tests.
    reset_recent_actions();
    record_screen_change(SCREEN_ABOUT);
    // The log uses the English log name even with Arabic as the current language.
    EXPECT_EQ(recent_actions_text(), "  screen   QVL-S-006 About Quorvel\r\n");
    reset_recent_actions();
}

}  // namespace
