// The command finder's list: the menu tree walked depth first, then the
// screen directory; and its filter, a case-folded substring match.
#include "help/command_finder.h"

#include "help/screen_directory.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

// Cut to at most max units, never between the two halves of a surrogate pair.
std::u16string cut(std::u16string s, std::size_t max) {
    // Keeps at most max units; if the last kept unit opens a surrogate pair it goes too, so a max
    // of 95 with a high surrogate at position 94 keeps 94 units.
    if (s.size() <= max) return s;
    std::size_t end = max;
    if (end > 0 && s[end - 1] >= 0xD800 && s[end - 1] <= 0xDBFF) --end;
    s.resize(end);
    return s;
}

// Folds one unit by arithmetic on its code, one unit in and one out, so folding keeps a string's
// length; surrogates and codes outside the ranges below come back unchanged.
char16_t fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : static_cast<char16_t>(c + 32);  // Latin-1, not the sign ×
    if (c >= 0x100 && c <= 0x137) return static_cast<char16_t>(c | 1);    // pairs: even capital, odd small
    // Here the pattern flips: an odd code is the capital and moves up one, 0x139 becoming 0x13A,
    // and an even code stays.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);  // Greek
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

std::u16string after_tab(const std::u16string& item_text) {
    const std::size_t tab = item_text.find(u'\t');
    return tab == std::u16string::npos ? std::u16string() : item_text.substr(tab + 1);
}

// Looks into enabled popups only, so a command whose popup is greyed counts as not enabled.
bool enabled_command_in(const MenuNode& menu, int command) {
    for (const MenuNode& node : menu.items) {
        if (node.separator) continue;
        if (node.popup) {
            if (node.enabled && enabled_command_in(node, command)) return true;
        } else if (node.command == command && node.enabled) {
            return true;
        }
    }
    return false;
}

// Carries the popup path joined with " > "; the cap is checked before each item at every level, so
// the list never passes FINDER_ENTRIES_MAX even when a nested popup fills it.
void walk(const MenuNode& menu, const std::u16string& path, std::vector<FinderEntry>& out) {
    for (const MenuNode& node : menu.items) {
        if (node.separator) continue;
        if (out.size() >= FINDER_ENTRIES_MAX) return;
        if (node.popup) {
            if (!node.enabled) continue;  // its items cannot be reached now
            const std::u16string name = plain_menu_text(node.text);
            walk(node, path.empty() ? name : format_text(u"%ls > %ls", {path, name}), out);
            continue;
        }
        // Items with no command and Find a command itself are left out, so the finder never lists
        // itself.
        if (!node.enabled || node.command == CMD_NONE || node.command == CMD_FIND_COMMAND) continue;
        FinderEntry entry;
        entry.command = node.command;
        entry.name = cut(plain_menu_text(node.text), FINDER_NAME_MAX);
        entry.menu =
            cut(path.empty() ? std::u16string(text(TEXT_FIND_COMMAND_MENU_BAR)) : path, FINDER_MENU_MAX);
        entry.key = cut(after_tab(node.text), FINDER_KEY_MAX);
        out.push_back(std::move(entry));
    }
}

// Runs after walk and shares its cap, so once menu commands fill the list no screen is added.
void add_screens(const MenuNode& bar, std::vector<FinderEntry>& out) {
    for (int number = SCREEN_FIRST; number <= SCREEN_LAST; ++number) {
        if (number == SCREEN_FIND_COMMAND) continue;
        if (out.size() >= FINDER_ENTRIES_MAX) return;
        const int command = screen_command(number);
        FinderEntry entry;
        entry.screen = number;
        // A greyed command must not run from here: Go to a screen ID says
        // where the screen is instead.
        entry.command =
            command != CMD_NONE && enabled_command_in(bar, command) ? command : CMD_GO_TO_SCREEN_ID;
        entry.name = cut(format_text(u"%ls %ls", {screen_id_text(number), screen_display_name(number)}),
                         FINDER_NAME_MAX);
        entry.menu = text(TEXT_FIND_COMMAND_SCREEN);
        out.push_back(std::move(entry));
    }
}

}  // namespace

// Menu commands come before screens, and filter_entries returns positions into the vector built
// here, so those positions hold only for this list.
std::vector<FinderEntry> finder_entries(const MenuNode& bar) {
    std::vector<FinderEntry> entries;
    walk(bar, std::u16string(), entries);
    add_screens(bar, entries);
    return entries;
}

// The typed text is cut and folded like the entries; name and menu are searched joined by a blank,
// so typed text may run from the end of the name into the menu, and the key is never searched.
std::vector<int> filter_entries(const std::vector<FinderEntry>& entries, const std::u16string& typed) {
    const std::u16string wanted = fold_case(cut(typed, FINDER_NAME_MAX));
    std::vector<int> shown;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FinderEntry& e = entries[i];
        if (wanted.empty() || fold_case(e.name + u" " + e.menu).find(wanted) != std::u16string::npos)
            shown.push_back(static_cast<int>(i));
    }
    return shown;
}

std::u16string finder_line(const FinderEntry& entry) {
    return format_text(u"%ls\t%ls\t%ls", {entry.name, entry.menu, entry.key});
}

// Only the text before the first tab is read: "Save &As..." gives "Save As...", "File(&F)" gives
// "File", and "(&&)" is no mnemonic, so its "&&" becomes "&" and it gives "(&)"; a lone "&" at the
// end is dropped.
std::u16string plain_menu_text(const std::u16string& item_text) {
    const std::u16string before = item_text.substr(0, item_text.find(u'\t'));
    std::u16string name;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char16_t c = before[i];
        if (c == u'(' && i + 3 < before.size() && before[i + 1] == u'&' && before[i + 2] != u'&' &&
            before[i + 3] == u')') {
            i += 3;  // "(&F)" after a word in scripts without the letter
            continue;
        }
        if (c == u'&') {
            if (i + 1 < before.size() && before[i + 1] == u'&') name += before[++i];
            continue;
        }
        name += c;
    }
    return name;
}

std::u16string fold_case(const std::u16string& text) {
    std::u16string out(text);
    for (char16_t& c : out) c = fold(c);
    return out;
}
