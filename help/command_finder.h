// Find a command: the list of every command the menu bar offers at this
// moment, with its menu and key, plus one entry per screen ID, and its
// filter by typed text. The list is made from the live menu (its texts in
// the current language and its greying), so commands greyed at the moment
// are left out.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/logic/menu_tree.h"

constexpr int FINDER_ENTRIES_MAX = 400;
constexpr std::size_t FINDER_NAME_MAX = 95;   // UTF-16 units, like the typed text
constexpr std::size_t FINDER_MENU_MAX = 159;  // the menu path
constexpr std::size_t FINDER_KEY_MAX = 31;

struct FinderEntry {
    int command = 0;      // what Run posts to the main window as a menu command
    int screen = 0;       // for a screen entry, its number (else 0)
    std::u16string name;  // item text before its tab, without "&"; "QVL-S-003 Generate" for a screen
    std::u16string menu;  // "Benchmark > Method", "Menu bar" or "Screen"
    std::u16string key;   // the text after the tab (a key such as Ctrl+H, or a note)
};

// Depth first in menu order: every enabled command (not Find a command
// itself), then the screens 1..12 but Find a command. A screen that no
// enabled command opens (1 and 10, and any whose command is greyed now)
// gets Go to a screen ID, which then shows where the screen is.
std::vector<FinderEntry> finder_entries(const MenuNode& bar);

// The positions of the entries whose name, a blank and menu contain the
// typed text (at most 95 units), ignoring case; all for an empty text.
std::vector<int> filter_entries(const std::vector<FinderEntry>& entries, const std::u16string& typed);

// "name\tmenu\tkey", as the list shows an entry.
std::u16string finder_line(const FinderEntry& entry);

// A menu item's text as a name: before the tab, the "&" marks gone ("&&"
// is one "&"), and a bracketed mnemonic "(&F)" gone whole.
std::u16string plain_menu_text(const std::u16string& item_text);
// Lower case for the Latin, Greek and Cyrillic letters; other text as it is.
std::u16string fold_case(const std::u16string& text);
