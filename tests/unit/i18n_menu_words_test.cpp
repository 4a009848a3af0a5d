// Menu and dialog words in every built-in language: each "&" mnemonic marks
// a letter or digit, no two items of one menu or dialog share a mnemonic, and
// the key names after a menu item's tab stay in English (the keyboard card
// and the accelerators read them).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"

namespace {

struct Item {
    bool shared;
    int id;
};

Item p(int id) {
    return {false, id};
}
Item s(int id) {
    return {true, id};
}

std::u16string item_text(int lang, Item item) {
    if (!item.shared) return text_for(lang, item.id);
    return utf8_to_utf16(shared_text_for(lang, item.id));
}

std::string describe(int lang, Item item) {
    return std::string(language_code_utf8(lang)) + (item.shared ? " shared id " : " id ") +
           std::to_string(item.id) + " \"" + utf16_to_utf8(item_text(lang, item).c_str()) + "\"";
}

// The character after the one "&" that is not "&&", or 0 when there is none.
char16_t mnemonic(const std::u16string& t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'&') continue;
        if (t[i + 1] == u'&') {
            ++i;
            continue;
        }
        return t[i + 1];
    }
    return 0;
}

char16_t folded(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool is_letter_or_digit(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;  // accented Latin and the other scripts
}

struct Menu {
    const char* name;
    std::vector<Item> items;
};

// Items that are shown together; alternatives of one slot (texts 36, 56, 57
// and 49, 55) each get their own list.
const std::vector<Menu>& menus() {
    static const std::vector<Menu> all = {
        {"menu bar", {p(0), p(4), p(13), p(52), p(53), p(54)}},
        {"File", {p(1), p(2), p(3)}},
        {"Options", {p(5), p(8)}},
        {"Certainty", {p(6), p(7)}},
        {"Benchmark", {p(14), p(15), p(16), p(17), p(18), p(19), p(20), p(21), p(30), p(35), p(51)}},
        {"Primes to Find", {p(31), p(32), p(33), p(34)}},
        {"Method", {p(36), p(37), p(44), p(45), p(46), p(47), p(48), p(49), p(50)}},
        {"Method with a card", {p(56), p(37), p(44), p(45), p(46), p(47), p(48), p(55), p(50)}},
        {"Method, card off", {p(57), p(37), p(44), p(45), p(46), p(47), p(48), p(55), p(50)}},
        {"Help", {p(58), p(59), p(60), p(61), p(62), s(34), p(63), s(36), p(64), s(42), p(68)}},
        {"Help > Troubleshooting", {p(65), p(66), s(40), p(67)}},
        {"shared Help", {s(29), s(30), s(31), s(32), s(33), s(34), s(35), s(36), s(37), s(42), s(43)}},
        {"shared Help > Troubleshooting", {s(38), s(39), s(40), s(41)}},
        {"Go to a screen ID", {p(522), p(523)}},
        {"Find a command", {p(527), p(528)}},
        {"What's this? menu", {p(728)}},
        {"crash report offer", {s(10), s(11), s(12)}},
        {"problem report", {s(22), s(24), s(25)}},
        {"shared options", {s(46), s(50), s(53), s(54), s(57), s(58)}},
    };
    return all;
}

TEST(MenuMnemonics, EachMarksALetterAndNoTwoItemsOfAMenuShareOne) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (!language_available(lang)) continue;
        for (const Menu& menu : menus()) {
            std::map<char16_t, Item> taken;
            for (Item item : menu.items) {
                char16_t m = mnemonic(item_text(lang, item));
                ASSERT_TRUE(is_letter_or_digit(m)) << menu.name << ": " << describe(lang, item);
                auto [at, fresh] = taken.emplace(folded(m), item);
                EXPECT_TRUE(fresh) << menu.name << ": " << describe(lang, item) << " and "
                                   << describe(lang, at->second);
            }
        }
    }
}

TEST(MenuKeys, KeyNamesAfterTheTabStayInEnglish) {
    const Item with_keys[] = {p(1),  p(3),  p(14), p(15), p(16), p(17), p(18),
                              p(58), p(60), p(61), s(29), s(31), s(32)};
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (!language_available(lang)) continue;
        for (Item item : with_keys) {
            std::u16string english = item_text(lang_en_au, item), t = item_text(lang, item);
            std::u16string keys = english.substr(english.rfind(u'\t'));
            ASSERT_GE(t.size(), keys.size()) << describe(lang, item);
            EXPECT_EQ(t.substr(t.size() - keys.size()), keys) << describe(lang, item);
        }
    }
}

}  // namespace
