// The menu bar walked item by item: the entries the menu dump, the keyboard
// card and the command finder list.
#pragma once
#include <string>
#include <vector>

#include "app/logic/menu_tree.h"

constexpr int MENU_ENTRIES_MAX = 400;
constexpr int MENU_SUBMENU = -1;  // the command of a submenu entry

struct MenuEntry {
    std::string path;  // "Menu bar", or "&Options > &Certainty" (UTF-8, "&" kept)
    std::string name;  // before the tab; "name (note)" when the text after it is not a key
    std::string key;   // the text after the tab when it is a key
    int command = MENU_SUBMENU;
};

// Whether the text after a menu item's tab names a key: any leading
// "Ctrl+", "Shift+", "Alt+", then a letter, a digit, F1..F99, or Esc,
// Enter, Tab, Del, Space, Home, End, PgUp, PgDn.
bool is_key_text(const std::u16string& after_tab);

// Depth first, each item before its submenu's items, separators skipped,
// at most 400 entries.
std::vector<MenuEntry> walk_menu(const MenuNode& bar);

// The dump of -dumpmenus: one line "|path|name|key|command\n" per entry,
// with "popup" for a submenu.
std::string menu_dump_text(const std::vector<MenuEntry>& entries);
