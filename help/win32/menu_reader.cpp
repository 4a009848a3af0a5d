// Reading a Win32 menu into the portable menu tree, item by item, depth
// first (at most 400 items, as many as the finder lists).
#include "help/win32/menu_reader.h"

#include <algorithm>
#include <string>

#include "help/command_finder.h"
#include "i18n/wide.h"

namespace {

constexpr int MENU_DEPTH_MAX = 8;

// The item's text: its length asked first, then the text.
std::u16string item_text(HMENU menu, int position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) || info.cch == 0)
        return std::u16string();
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return std::u16string();
    return std::u16string(as_utf16(text.c_str()), std::min<std::size_t>(info.cch, text.size() - 1));
}

void read_items(HMENU menu, MenuNode& into, int depth, int& budget) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count && budget > 0; ++i, --budget) {
        // The type, state, id and submenu in a call of their own: asked
        // together with the text's length, some systems leave them out.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        MenuNode node;
        node.separator = (info.fType & MFT_SEPARATOR) != 0;
        node.enabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        if (!node.separator) node.text = item_text(menu, i);
        if (info.hSubMenu != nullptr) {
            node.popup = true;
            if (depth < MENU_DEPTH_MAX) read_items(info.hSubMenu, node, depth + 1, budget);
        } else if (!node.separator) {
            node.command = static_cast<int>(info.wID);
        }
        into.items.push_back(std::move(node));
    }
}

}  // namespace

MenuNode read_menu_bar(HMENU bar) {
    MenuNode tree;
    tree.popup = true;
    int budget = FINDER_ENTRIES_MAX;
    if (bar != nullptr) read_items(bar, tree, 0, budget);
    return tree;
}

bool menu_command_enabled(HMENU bar, int command) {
    if (bar == nullptr) return false;
    const UINT state = GetMenuState(bar, static_cast<UINT>(command), MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void post_menu_command(HWND main_window, int command) {
    PostMessageW(main_window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
