// The keyboard and mouse card, written in one pass: the head and style
// sheet, the fixed mouse and key rows, one row per accelerator described by
// its first menu item, then the menus grouped by path in order of first
// appearance. A path whose seven or more items have no key is shown as one
// heading with its count of choices (the Threads and Graphics Card lists of
// a large machine, the Method list), so the card stays on one page.
#include "app/logic/key_card.h"

#include <iterator>
#include <new>

#include "app/logic/accelerators.h"
#include "app/logic/exit_codes.h"
#include "app/logic/menu_commands.h"
#include "app/logic/program_identity.h"
#include "i18n/utf.h"
#include "support/file_save.h"
#include "support/log.h"

namespace {

constexpr std::size_t DESCRIPTION_MAX_BYTES = 399;
constexpr std::size_t CHOICES_GROUP_MIN = 7;
constexpr int FUNCTION_KEYS = 24;
constexpr int KEY_ESC = 0x1B, KEY_ENTER = 0x0D;
const char* const MENU_BAR = "Menu bar";

struct CardRow {
    const char* action;
    const char* meaning;
};

// clang-format off
constexpr CardRow MOUSE_ROWS[] = {
    {"Click a tab", "Shows the number in that base: Binary, Octal, Decimal or Hex"},
    {"Click Copy", "Copies that number's digits, in the base shown"},
    {"Wheel", "Scrolls the result page or the Help"},
    {"Click a contents line", "In the Help window: goes to that topic"},
    {"Right-click a box", "Cut, copy, paste and select all (Windows' own menu)"},
};

constexpr CardRow KEY_ROWS[] = {
    {"Enter", "Find the nearest prime; on Generate, generate; on Prime Range, count; on Benchmark, run the "
              "speed test; while a large number is searched, cancel the search"},
    {"Esc", "Stop what is running; when nothing is, back to Find Nearest Prime; in Help, close it"},
    {"Tab / Shift+Tab", "The next or the previous box or button"},
    {"Alt+F4", "Exit (Windows' own key)"},
    {"Left / Right", "On a result page, the previous or next base tab; in Help, the previous or next topic"},
    {"Up / Down", "On a result page, scroll a little"},
    {"PgUp / PgDn", "On a result page, scroll a page"},
    {"Home / End", "On a result page, the top or the foot"},
    {"Alt", "Then a menu's underlined letter opens it; then a command's letter runs it"},
};

const char* const STYLE_SHEET =
    "<style>\n@page{size:A4;margin:8mm}\n"
    "body{font:7.6pt/1.2 'Segoe UI',Arial,sans-serif;color:#000;background:#fff;margin:0}\n"
    "h1{font-size:12pt;margin:0 0 .5mm}h2{font-size:8.6pt;margin:1.8mm 0 .4mm;border-bottom:.3mm solid #000}\n"
    ".cols{column-count:3;column-gap:5mm}table{border-collapse:collapse;width:100%}\n"
    "th,td{text-align:left;vertical-align:top;padding:0 .8mm}th{white-space:nowrap;font-weight:600}\n"
    "table.menus th{text-align:right;font-weight:400}tr.m td{font-weight:600;padding-top:.7mm}\n"
    ".sub{color:#333;margin:0 0 1.2mm}\n"
    "</style></head><body>\n<h1>";
// clang-format on

// The card's buffer: 16 KiB at first, doubled as needed. Once a growth
// fails every later append is dropped and the card is marked failed.
class CardBuffer {
public:
    explicit CardBuffer(std::size_t limit) : limit_(limit) { grow_to(KEY_CARD_FIRST_BUFFER); }

    void add(const std::string& text) {
        if (card_.failed) return;
        std::size_t capacity = card_.html.capacity();
        while (card_.html.size() + text.size() > capacity) capacity *= 2;
        if (capacity != card_.html.capacity() && !grow_to(capacity)) return;
        card_.html += text;
    }

    KeyCard take() {
        if (card_.failed) card_.html.clear();
        return std::move(card_);
    }

private:
    bool grow_to(std::size_t bytes) {
        try {
            if (bytes > limit_) throw std::bad_alloc();
            card_.html.reserve(bytes);
            return true;
        } catch (const std::bad_alloc&) {
            card_.failed = true;
            return false;
        }
    }

    std::size_t limit_;
    KeyCard card_;
};

// Removes the "&" marks of a menu text; a doubled "&&" keeps one "&".
std::string without_marks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
            ++i;
            if (i < text.size() && text[i] != '&') out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void add_rows(CardBuffer& card, const CardRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        card.add(std::string("<tr><th>") + escaped(rows[i].action) + "</th><td>" + escaped(rows[i].meaning) +
                 "</td></tr>\n");
}

// "File > Copy Result" for the first item with the command; the fixed
// words for Select All and for any command without an item.
std::string accelerator_description(const std::vector<MenuEntry>& entries, int command) {
    for (const MenuEntry& e : entries) {
        if (e.command != command) continue;
        std::string text = without_marks(e.name);
        if (e.path != MENU_BAR) text = without_marks(e.path) + " > " + text;
        if (text.size() > DESCRIPTION_MAX_BYTES) {
            const std::size_t keep = DESCRIPTION_MAX_BYTES - 3;
            text = text.substr(0, utf8_prefix_length(text.data(), text.size(), keep)) + "...";
        }
        return text;
    }
    return command == CMD_SELECT_ALL ? "Select all the text in the box" : "The command with no menu";
}

void add_shortcuts(CardBuffer& card, const std::vector<MenuEntry>& entries) {
    card.add("</table>\n<h2>Shortcut keys</h2>\n<table>\n");
    for (const Accelerator& a : ACCELERATORS)
        card.add("<tr><th>" + escaped(accelerator_key_text(a.modifiers, a.key)) + "</th><td>" +
                 escaped(accelerator_description(entries, a.command)) + "</td></tr>\n");
}

// The distinct paths of the command entries, in order of first appearance.
std::vector<std::string> command_paths(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> paths;
    for (const MenuEntry& e : entries) {
        if (e.command == MENU_SUBMENU) continue;
        bool seen = false;
        for (const std::string& p : paths) seen = seen || p == e.path;
        if (!seen) paths.push_back(e.path);
    }
    return paths;
}

void add_menu_group(CardBuffer& card, const std::vector<MenuEntry>& entries, const std::string& path) {
    std::size_t count = 0;
    bool any_key = false;
    for (const MenuEntry& e : entries) {
        if (e.command == MENU_SUBMENU || e.path != path) continue;
        ++count;
        any_key = any_key || !e.key.empty();
    }
    const bool as_count = !any_key && count >= CHOICES_GROUP_MIN;
    card.add("<tr class=\"m\"><td>" + key_card_text(path) + "</td><th>" +
             (as_count ? std::to_string(count) + " choices" : std::string()) + "</th></tr>\n");
    if (as_count) return;
    for (const MenuEntry& e : entries) {
        if (e.command == MENU_SUBMENU || e.path != path) continue;
        card.add("<tr><td>" + key_card_text(e.name) + "</td><th>" + escaped(e.key) + "</th></tr>\n");
    }
}

}  // namespace

std::string key_card_text(const std::string& menu_text) {
    return escaped(without_marks(menu_text));
}

std::string accelerator_key_text(unsigned modifiers, int key) {
    std::string text;
    if (modifiers & ACCEL_CTRL) text += "Ctrl+";
    if (modifiers & ACCEL_SHIFT) text += "Shift+";
    if (modifiers & ACCEL_ALT) text += "Alt+";
    if (key >= ACCEL_F1 && key < ACCEL_F1 + FUNCTION_KEYS)
        return text + "F" + std::to_string(key - ACCEL_F1 + 1);
    if (key == KEY_ESC) return text + "Esc";
    if (key == KEY_ENTER) return text + "Enter";
    return text + static_cast<char>(key);
}

KeyCard write_key_card(const std::vector<MenuEntry>& entries, std::size_t growth_limit) {
    CardBuffer card(growth_limit);
    const std::string product = escaped(PRODUCT_NAME);
    card.add("<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" + product +
             " - keyboard and mouse card</title>\n");
    card.add(STYLE_SHEET);
    card.add(product + " - keyboard and mouse card</h1>\n<p class=\"sub\">Version " +
             escaped(PRODUCT_VERSION) +
             ". Made by the program from its own menus and keys (File &gt; Print the keyboard and mouse "
             "card).</p>\n<div class=\"cols\">\n<h2>Mouse</h2>\n<table>\n");
    add_rows(card, MOUSE_ROWS, std::size(MOUSE_ROWS));
    card.add("</table>\n<h2>Keys</h2>\n<table>\n");
    add_rows(card, KEY_ROWS, std::size(KEY_ROWS));
    add_shortcuts(card, entries);
    card.add("</table>\n<h2>Menus</h2>\n<table class=\"menus\">\n");
    for (const std::string& path : command_paths(entries)) add_menu_group(card, entries, path);
    card.add("</table>\n</div>\n</body></html>\n");
    return card.take();
}

KeyCard write_key_card(const MenuNode& bar, std::size_t growth_limit) {
    return write_key_card(walk_menu(bar), growth_limit);
}

bool save_key_card(const std::string& utf8_path, const MenuNode& bar) {
    const KeyCard card = write_key_card(bar);
    if (card.failed) {
        log("keyboard card: no memory for the card");
        return false;
    }
    if (!save_file(utf8_path, card.html.data(), card.html.size())) {
        log("keyboard card: the file could not be written");
        return false;
    }
    return true;
}

int write_key_card_file(const SwitchPath& path, const MenuMachine& machine, const MenuChoices& choices) {
    if (!path.given || path.too_long || path.path.empty()) return EXIT_EXPORT_FAILED;
    const bool written = save_key_card(utf16_to_utf8(path.path.c_str()), build_menu_tree(machine, choices));
    return written ? EXIT_EXPORT_WRITTEN : EXIT_EXPORT_FAILED;
}
