// The screen-help texts, put together from the directory's texts. The
// formats hold no words, only the order of name, ID and description.
#include "help/screen_help_text.h"

#include "app/logic/recent_actions.h"
#include "help/screen_directory.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "support/log.h"

// An unknown number gets the this-screen text in place of a name, in the same title format.
std::u16string screen_help_title(int number) {
    const std::u16string name = screen_known(number) ? screen_display_name(number)
                                                     : std::u16string(text(TEXT_SCREEN_HELP_THIS_SCREEN));
    return format_text(text(TEXT_SCREEN_HELP_TITLE), {name});
}

std::u16string screen_help_body(int number) {
    const std::u16string id = screen_id_text(number);
    // The ID is made even for an unknown number, so the message names the screen asked for, such
    // as QVL-S-013.
    if (!screen_known(number)) return format_text(text(TEXT_SCREEN_HELP_NONE_YET), {id});
    return format_text(u"%ls (%ls)\r\n\r\n%ls\r\n",
                       {screen_display_name(number), id, screen_description(number)});
}

std::u16string whats_this_text(int number) {
    if (!screen_known(number)) return std::u16string();
    return format_text(u"%ls: %ls", {screen_display_name(number), screen_description(number)});
}

// Also takes the 0 that parse_screen_id gives for text naming no screen, which shows the hint.
std::u16string go_to_screen_text(int number) {
    if (!screen_known(number)) return text(TEXT_SCREEN_ID_UNKNOWN_HINT);
    return format_text(u"%ls  %ls\r\n\r\n%ls",
                       {screen_id_text(number), screen_display_name(number), screen_how_to_reach(number)});
}

std::u16string all_screens_help() {
    std::u16string out;
    for (int number = SCREEN_FIRST; number <= SCREEN_LAST; ++number) {
        // Each block ends in CR LF and one more goes before every block but the first, so screens
        // are parted by one blank line and the text does not start with one.
        if (!out.empty()) out += u"\r\n";
        out += format_text(u"%ls (%ls)\r\n%ls\r\n%ls\r\n",
                           {screen_display_name(number), screen_id_text(number), screen_description(number),
                            screen_how_to_reach(number)});
    }
    return out;
}

// The English log name goes to both the log and the recent actions, whatever the display language.
void record_screen_change(int number) {
    const std::string name = screen_log_name(number);
    log("screen: %s", name.c_str());
    record_recent_action(RecentKind::screen, name);
}
