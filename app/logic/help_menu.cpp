// The Help menu as the shared help-menu builder lays it out: product help,
// the printable guide, Find a command, Go to a screen ID, What's new, Notes,
// Demo, Report a problem, Troubleshooting, the licence and About. The
// shared texts name them in every language; outside English (Australia)
// ten of them take the program's own texts instead, which its translators
// keep in step with the rest of its menus.
#include "app/logic/help_menu.h"

#include "app/logic/program_identity.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

constexpr int TEXT_HELP_MENU = 54;

struct HelpText {
    int shared_id;   // the shared text (UTF-8; "%s" takes the product name)
    int program_id;  // the program's own text outside en-AU ("%ls"), or -1
};

constexpr HelpText HELP = {29, 58}, GUIDE = {30, 59}, FIND_COMMAND = {31, 60}, SCREEN_ID = {32, 61},
                   WHATS_NEW = {33, 62}, NOTES = {34, -1}, DEMO = {35, 63}, REPORT = {36, -1},
                   TROUBLESHOOTING = {37, 64}, LOGGING = {38, 65}, DIAGNOSTIC_REPORT = {39, 66},
                   SUPPORT_BUNDLE = {40, -1}, LOG_FOLDER = {41, 67}, LICENCE = {42, -1}, ABOUT = {43, 68};

std::u16string help_text(int language, HelpText t) {
    if (language != lang_en_au && t.program_id >= 0)
        return format_text(text_for(language, t.program_id), {PRODUCT_NAME_16});
    return utf8_to_utf16(format_utf8(shared_text_for(language, t.shared_id), {PRODUCT_NAME}).c_str());
}

MenuNode help_item(int language, HelpText t, int command) {
    MenuNode node;
    node.text = help_text(language, t);
    node.command = command;
    node.enabled = command_built(command);
    return node;
}

MenuNode separator() {
    MenuNode node;
    node.separator = true;
    return node;
}

}  // namespace

MenuNode help_menu(int language, bool logging_on) {
    MenuNode troubleshooting;
    troubleshooting.popup = true;
    troubleshooting.text = help_text(language, TROUBLESHOOTING);
    troubleshooting.items = {help_item(language, LOGGING, CMD_DIAGNOSTIC_LOGGING),
                             help_item(language, DIAGNOSTIC_REPORT, CMD_COPY_DIAGNOSTIC_REPORT),
                             help_item(language, SUPPORT_BUNDLE, CMD_SUPPORT_BUNDLE),
                             help_item(language, LOG_FOLDER, CMD_OPEN_LOG_FOLDER)};
    troubleshooting.items[0].checked = logging_on;

    MenuNode menu;
    menu.popup = true;
    menu.text = text_for(language, TEXT_HELP_MENU);
    menu.items = {help_item(language, HELP, CMD_HELP),
                  help_item(language, GUIDE, CMD_PRINTABLE_GUIDE),
                  help_item(language, FIND_COMMAND, CMD_FIND_COMMAND),
                  help_item(language, SCREEN_ID, CMD_GO_TO_SCREEN_ID),
                  separator(),
                  help_item(language, WHATS_NEW, CMD_WHATS_NEW),
                  help_item(language, NOTES, CMD_NOTES),
                  help_item(language, DEMO, CMD_DEMO),
                  help_item(language, REPORT, CMD_REPORT_PROBLEM),
                  troubleshooting,
                  separator(),
                  help_item(language, LICENCE, CMD_LICENCE),
                  help_item(language, ABOUT, CMD_ABOUT)};
    return menu;
}
