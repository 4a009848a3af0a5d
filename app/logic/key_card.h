// The keyboard and mouse card: a one-page printable HTML reference made
// from the menu walk and the accelerator table, so it always matches the
// build and the current language's menu texts. The headings, the fixed
// mouse and key rows and the key names stay English in every language.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/logic/command_line.h"
#include "app/logic/menu_tree.h"
#include "app/logic/menu_walk.h"

constexpr std::size_t KEY_CARD_FIRST_BUFFER = 16 * 1024;
// A file name, the same in every language so that scripts can find the card.
constexpr const char* KEY_CARD_FILE_NAME = "Quorvel keyboard and mouse card.html";
constexpr const char16_t* KEY_CARD_FILE_NAME_16 = u"Quorvel keyboard and mouse card.html";

// The card as UTF-8 HTML. The buffer starts at 16 KiB and doubles; a growth
// that fails (or would pass growth_limit bytes) marks it failed, and a
// failed card is never written.
struct KeyCard {
    std::string html;
    bool failed = false;
};

KeyCard write_key_card(const MenuNode& bar, std::size_t growth_limit = SIZE_MAX);
KeyCard write_key_card(const std::vector<MenuEntry>& entries, std::size_t growth_limit = SIZE_MAX);

// Menu text as card text: the "&" marks go ("&&" keeps one "&"), then "&",
// "<", ">" and both quotes become character references, so no menu text can
// become markup.
std::string key_card_text(const std::string& menu_text);

// The accelerator's key as the card names it: "Ctrl+", "Shift+", "Alt+" in
// that order, then F1..F24, Esc, Enter or the key's character.
std::string accelerator_key_text(unsigned modifiers, int key);

// Writes the card through the atomic save: true when the whole card is in
// place; a failed card or a failed save leaves nothing behind.
bool save_key_card(const std::string& utf8_path, const MenuNode& bar);

// -keycard PATH: 0 when the card was written, 1 otherwise (a refused path
// included, which writes nothing).
int write_key_card_file(const SwitchPath& path, const MenuMachine& machine, const MenuChoices& choices);
