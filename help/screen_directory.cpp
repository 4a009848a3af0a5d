// The table of the twelve screens and the reading of a typed screen ID.
// Names come from the texts the screens already show (their titles, or the
// shared dialogs' titles with the product name), descriptions and how to
// reach them from the screen-help texts.
#include "help/screen_directory.h"

#include "app/logic/menu_commands.h"
#include "app/logic/program_identity.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

// One row per screen: its name comes from name_text when that is not -1, else from name_shared
// formatted with the product name; command is CMD_NONE where nothing opens the screen.
struct ScreenEntry {
    int number;
    int name_text;    // a program text, or -1
    int name_shared;  // a shared text ("%s" is the product name), or -1
    int description_text;
    int reach_text;
    int command;
};

// clang-format off
constexpr ScreenEntry SCREENS[] = {
    {SCREEN_FIND, TEXT_FIND_NEAREST_PRIME_BUTTON, -1, TEXT_SCREEN_HELP_FIND, TEXT_SCREEN_REACH_FIND, CMD_NONE},
    {SCREEN_BENCHMARK, TEXT_BENCHMARK_TITLE, -1, TEXT_SCREEN_HELP_BENCHMARK, TEXT_SCREEN_REACH_BENCHMARK,
     CMD_SHOW_HISTORY},
    {SCREEN_GENERATE, TEXT_GENERATE_TITLE_AND_BUTTON, -1, TEXT_SCREEN_HELP_GENERATE, TEXT_SCREEN_REACH_GENERATE,
     CMD_GENERATE_SCREEN},
    {SCREEN_RANGES, TEXT_RANGES_TITLE, -1, TEXT_SCREEN_HELP_RANGES, TEXT_SCREEN_REACH_RANGES, CMD_RANGES_SCREEN},
    {SCREEN_HELP, TEXT_SCREEN_NAME_HELP, -1, TEXT_SCREEN_HELP_HELP, TEXT_SCREEN_REACH_HELP, CMD_HELP},
    {SCREEN_ABOUT, -1, SHARED_TEXT_ABOUT_TITLE, TEXT_SCREEN_HELP_ABOUT, TEXT_SCREEN_REACH_ABOUT, CMD_ABOUT},
    {SCREEN_WHATS_NEW, TEXT_WHATS_NEW_TITLE, -1, TEXT_SCREEN_HELP_WHATS_NEW, TEXT_SCREEN_REACH_WHATS_NEW,
     CMD_WHATS_NEW},
    {SCREEN_FIND_COMMAND, TEXT_FIND_COMMAND_TITLE, -1, TEXT_SCREEN_HELP_FIND_COMMAND,
     TEXT_SCREEN_REACH_FIND_COMMAND, CMD_FIND_COMMAND},
    {SCREEN_GO_TO_SCREEN_ID, TEXT_SCREEN_ID_TITLE, -1, TEXT_SCREEN_HELP_GO_TO_SCREEN_ID,
     TEXT_SCREEN_REACH_GO_TO_SCREEN_ID, CMD_GO_TO_SCREEN_ID},
    {SCREEN_CRASH_REPORT, -1, SHARED_TEXT_CRASH_TITLE, TEXT_SCREEN_HELP_CRASH_REPORT,
     TEXT_SCREEN_REACH_CRASH_REPORT, CMD_NONE},
    {SCREEN_SUPPORT_BUNDLE, -1, SHARED_TEXT_BUNDLE_TITLE, TEXT_SCREEN_HELP_SUPPORT_BUNDLE,
     TEXT_SCREEN_REACH_SUPPORT_BUNDLE, CMD_SUPPORT_BUNDLE},
    {SCREEN_PROBLEM_REPORT, -1, SHARED_TEXT_PROBLEM_TITLE, TEXT_SCREEN_HELP_PROBLEM_REPORT,
     TEXT_SCREEN_REACH_PROBLEM_REPORT, CMD_REPORT_PROBLEM},
};
// clang-format on

constexpr bool screens_in_order() {
    // Checked at compile time because entry() finds a screen at index number - 1 without
    // searching; an entry out of order or missing stops the build.
    for (int i = 0; i < SCREEN_LAST; ++i)
        if (SCREENS[i].number != i + 1) return false;
    return sizeof SCREENS / sizeof SCREENS[0] == SCREEN_LAST;
}
static_assert(screens_in_order(), "one entry per screen, in ID order");

constexpr std::size_t TYPED_MAX = 63;

// Null for unknown numbers, which the lookups below turn into an empty text, the bare ID or
// CMD_NONE.
const ScreenEntry* entry(int number) {
    return screen_known(number) ? &SCREENS[number - 1] : nullptr;
}

// Takes the language as an argument so the same row gives the current language for display and
// English for the log; a shared text is UTF-8 and is formatted before conversion to UTF-16.
std::u16string name_in(int lang, const ScreenEntry& e) {
    if (e.name_text >= 0) return text_for(lang, e.name_text);
    return utf8_to_utf16(format_utf8(shared_text_for(lang, e.name_shared), {PRODUCT_NAME}).c_str());
}

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000;
}

// ASCII only, enough for comparing the prefix without regard to case.
char16_t upper_ascii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

bool screen_known(int number) {
    return number >= SCREEN_FIRST && number <= SCREEN_LAST;
}

// Three digits at least: 3 gives QVL-S-003 and 13 gives QVL-S-013; unknown numbers are formatted
// too, for the messages about them.
std::u16string screen_id_text(int number) {
    return format_text(u"QVL-S-%03d", {number});
}

std::u16string screen_display_name(int number) {
    const ScreenEntry* e = entry(number);
    return e != nullptr ? name_in(current_language(), *e) : std::u16string();
}

std::u16string screen_description(int number) {
    const ScreenEntry* e = entry(number);
    return e != nullptr ? text(e->description_text) : std::u16string();
}

std::u16string screen_how_to_reach(int number) {
    const ScreenEntry* e = entry(number);
    return e != nullptr ? text(e->reach_text) : std::u16string();
}

// Unknown numbers still get their ID, so a log line names what was shown.
std::string screen_log_name(int number) {
    const ScreenEntry* e = entry(number);
    if (e == nullptr) return utf16_to_utf8(screen_id_text(number).c_str());
    return utf16_to_utf8((screen_id_text(number) + u" " + name_in(lang_en_au, *e)).c_str());
}

int screen_command(int number) {
    const ScreenEntry* e = entry(number);
    return e != nullptr ? e->command : CMD_NONE;
}

bool screen_opens_from_go_to(int number) {
    return screen_command(number) != CMD_NONE && number != SCREEN_GO_TO_SCREEN_ID;
}

int parse_screen_id(const std::u16string& typed) {
    // Only the first 63 units are read, before trimming, so blanks at the front count toward that
    // limit.
    std::u16string s = typed.substr(0, TYPED_MAX);
    std::size_t first = 0, end = s.size();
    while (first < end && is_blank(s[first])) ++first;
    while (end > first && is_blank(s[end - 1])) --end;
    static const std::u16string PREFIX = u"QVL-S-";
    std::size_t at = first;
    // The prefix is stripped only when something follows it: QVL-S- alone is left whole and fails
    // on its first letter, giving 0.
    if (end - first > PREFIX.size()) {
        bool prefixed = true;
        for (std::size_t i = 0; i < PREFIX.size(); ++i) prefixed &= upper_ascii(s[first + i]) == PREFIX[i];
        if (prefixed) at += PREFIX.size();
    }
    // An empty or all-blank text gives 0.
    if (at == end) return 0;
    // Leading zeros are harmless; the value saturates above the last
    // screen, so no run of digits can wrap into a screen number.
    int value = 0;
    for (std::size_t i = at; i < end; ++i) {
        if (s[i] < u'0' || s[i] > u'9') return 0;
        value = value * 10 + (s[i] - u'0');
        // Returning as soon as the value passes 12 keeps it below 130, so it never overflows: for
        // 99999 the loop stops at 99. QVL-E-003 fails on its first letter.
        if (value > SCREEN_LAST) return 0;
    }
    // Zero, from 0 or 000, is the only value left here that is not a screen.
    return screen_known(value) ? value : 0;
}
