// The menu walk: the bar's tree flattened depth first into entries of
// path, name, key and command. A text after the tab is a key only when it
// names one (modifiers, then one key name); any other text after the tab
// is a note, carried in parentheses after the name.
#include "app/logic/menu_walk.h"

#include "i18n/utf.h"
#include "support/log.h"

namespace {

constexpr std::size_t PATH_MAX_BYTES = 199, NAME_MAX_BYTES = 199, KEY_MAX_BYTES = 39;
const char* const MENU_BAR = "Menu bar";

bool starts_with(const std::u16string& s, std::size_t at, const char16_t* prefix) {
    return s.compare(at, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

bool is_key_name(const std::u16string& s) {
    static const char16_t* const NAMES[] = {u"Esc",  u"Enter", u"Tab",  u"Del", u"Space",
                                            u"Home", u"End",   u"PgUp", u"PgDn"};
    if (s.size() == 1) return (s[0] >= u'A' && s[0] <= u'Z') || (s[0] >= u'0' && s[0] <= u'9');
    if ((s.size() == 2 || s.size() == 3) && s[0] == u'F' && s[1] >= u'1' && s[1] <= u'9')
        return s.size() == 2 || (s[2] >= u'0' && s[2] <= u'9');
    for (const char16_t* name : NAMES)
        if (s == name) return true;
    return false;
}

std::string cut(const std::string& text, std::size_t limit) {
    return text.substr(0, utf8_prefix_length(text.data(), text.size(), limit));
}

void add_entry(std::vector<MenuEntry>& out, const std::string& path, const MenuNode& node) {
    const std::size_t tab = node.text.find(u'\t');
    const std::u16string before = node.text.substr(0, tab);
    const std::u16string after = tab == std::u16string::npos ? std::u16string() : node.text.substr(tab + 1);
    MenuEntry entry;
    entry.path = cut(path, PATH_MAX_BYTES);
    entry.command = node.popup ? MENU_SUBMENU : node.command;
    if (is_key_text(after)) {
        entry.name = cut(utf16_to_utf8(before.c_str()), NAME_MAX_BYTES);
        entry.key = cut(utf16_to_utf8(after.c_str()), KEY_MAX_BYTES);
    } else if (!after.empty()) {
        entry.name = cut(utf16_to_utf8((before + u" (" + after + u")").c_str()), NAME_MAX_BYTES);
    } else {
        entry.name = cut(utf16_to_utf8(before.c_str()), NAME_MAX_BYTES);
    }
    out.push_back(std::move(entry));
}

void walk(const MenuNode& menu, const std::string& path, std::vector<MenuEntry>& out) {
    for (const MenuNode& node : menu.items) {
        if (node.separator) continue;
        if (out.size() >= MENU_ENTRIES_MAX) return;
        add_entry(out, path, node);
        if (!node.popup) continue;
        const std::string name = utf16_to_utf8(node.text.substr(0, node.text.find(u'\t')).c_str());
        walk(node, path == MENU_BAR ? name : path + " > " + name, out);
    }
}

}  // namespace

bool is_key_text(const std::u16string& after_tab) {
    std::size_t at = 0;
    for (bool more = true; more;) {
        more = false;
        for (const char16_t* modifier : {u"Ctrl+", u"Shift+", u"Alt+"}) {
            if (starts_with(after_tab, at, modifier)) {
                at += std::char_traits<char16_t>::length(modifier);
                more = true;
            }
        }
    }
    return is_key_name(after_tab.substr(at));
}

std::vector<MenuEntry> walk_menu(const MenuNode& bar) {
    std::vector<MenuEntry> entries;
    walk(bar, MENU_BAR, entries);
    return entries;
}

std::string menu_dump_text(const std::vector<MenuEntry>& entries) {
    std::string out;
    for (const MenuEntry& e : entries) {
        out += '|' + e.path + '|' + e.name + '|' + e.key + '|';
        out += e.command == MENU_SUBMENU ? std::string("popup") : std::to_string(e.command);
        out += '\n';
    }
    return out;
}
