// The Win32 menu bar and accelerators, made from the menu tree and the
// accelerator table of the portable layer, so the bar, the menu dump and
// the keyboard card always agree.
#include "app/win32/menu_bar.h"

#include "app/logic/accelerators.h"
#include "i18n/wide.h"

namespace {

void append(HMENU menu, const MenuNode& node) {
    if (node.separator) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_ID;
    info.fType = MFT_STRING | (node.radio ? MFT_RADIOCHECK : 0);
    info.fState = (node.enabled ? MFS_ENABLED : MFS_GRAYED) | (node.checked ? MFS_CHECKED : MFS_UNCHECKED);
    info.dwTypeData = const_cast<wchar_t*>(as_wide(node.text.c_str()));
    info.wID = static_cast<UINT>(node.command);
    if (node.popup) {
        HMENU sub = CreatePopupMenu();
        for (const MenuNode& child : node.items) append(sub, child);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = sub;
        info.wID = 0;
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
}

}  // namespace

MenuMachine read_menu_machine() {
    return menu_machine_here();
}

HMENU build_menu_bar(const MenuNode& tree) {
    HMENU bar = CreateMenu();
    for (const MenuNode& node : tree.items) append(bar, node);
    return bar;
}

HACCEL create_accelerators() {
    ACCEL table[ACCELERATOR_COUNT];
    for (int i = 0; i < ACCELERATOR_COUNT; ++i) {
        const Accelerator& a = ACCELERATORS[i];
        BYTE flags = FVIRTKEY;
        if (a.modifiers & ACCEL_SHIFT) flags |= FSHIFT;
        if (a.modifiers & ACCEL_CTRL) flags |= FCONTROL;
        if (a.modifiers & ACCEL_ALT) flags |= FALT;
        table[i] = {flags, static_cast<WORD>(a.key), static_cast<WORD>(a.command)};
    }
    return CreateAcceleratorTableW(table, ACCELERATOR_COUNT);
}

void check_menu_radio(HMENU menu, int first, int last, int chosen) {
    CheckMenuRadioItem(menu, static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(chosen),
                       MF_BYCOMMAND);
}

void set_menu_item_text(HMENU menu, int command, const std::u16string& text) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(as_wide(text.c_str()));
    SetMenuItemInfoW(menu, static_cast<UINT>(command), FALSE, &info);
}
