// The screen directory: every window and dialog of the program carries a
// screen ID "QVL-S-%03d" at its foot, which users quote to support and can
// type into Go to a screen ID. Each screen has a name, a description (its
// help), the command that opens it and how to reach it, in the current
// language; the diagnostic log and the recent actions name it in English.
#pragma once
#include <string>

// The screens, numbered as their IDs.
enum ScreenNumber : int {
    SCREEN_FIND = 1,
    SCREEN_BENCHMARK = 2,
    SCREEN_GENERATE = 3,
    SCREEN_RANGES = 4,
    SCREEN_HELP = 5,  // the help window, and the screen-help dialog
    SCREEN_ABOUT = 6,
    SCREEN_WHATS_NEW = 7,
    SCREEN_FIND_COMMAND = 8,
    SCREEN_GO_TO_SCREEN_ID = 9,
    SCREEN_CRASH_REPORT = 10,  // the crash or hang report offer
    SCREEN_SUPPORT_BUNDLE = 11,
    SCREEN_PROBLEM_REPORT = 12,
};
constexpr int SCREEN_FIRST = SCREEN_FIND;
constexpr int SCREEN_LAST = SCREEN_PROBLEM_REPORT;

// Whether a number names a screen (1..12).
bool screen_known(int number);
// "QVL-S-003"; the number in three digits.
std::u16string screen_id_text(int number);
// In the current language; empty for an unknown number.
std::u16string screen_display_name(int number);
std::u16string screen_description(int number);
std::u16string screen_how_to_reach(int number);
// "QVL-S-005 Help": the ID and the English name, for the log and the recent actions.
std::string screen_log_name(int number);
// The menu command that opens the screen; CMD_NONE for screens 1 and 10,
// which no command opens.
int screen_command(int number);
// Whether Go to a screen ID may open the screen: it has a command and is
// not Go to a screen ID itself.
bool screen_opens_from_go_to(int number);

// The screen a typed ID names, or 0. Blanks at either end are ignored;
// "QVL-S-003" (any case), "003" and "3" all name screen 3. Any other
// prefix (an error code "QVL-E-003", "screen 3") names none, and so does a
// number outside 1..12 however many digits it has: a long run never wraps
// into a small number. At most the first 63 characters are read.
int parse_screen_id(const std::u16string& typed);
