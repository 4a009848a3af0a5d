// The What's this? menu and balloon: a tracking balloon tooltip of the
// dialog, placed at the pointer or 12 pixels right of the control's
// bottom-left corner, at most 320 pixels wide.
#include "help/win32/whats_this.h"

#include <commctrl.h>

#include "help/screen_help_text.h"
#include "help/win32/dialog_help_state.h"
#include "i18n/text.h"
#include "i18n/wide.h"
#include "pages/dpi_scale.h"
#include "pages/win32/dpi.h"

namespace {

constexpr UINT WHATS_THIS_ITEM = 1;
constexpr int MENU_OFFSET = 8;      // below and right of the focused control's corner
constexpr int BALLOON_OFFSET = 12;  // right of the control's bottom-left corner
constexpr int BALLOON_WIDTH = 320;  // at most
constexpr UINT BALLOON_MS = 10000;

DialogHelp* g_balloon = nullptr;

TTTOOLINFOW tool_of(DialogHelp& help) {
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    tool.hwnd = help.dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(help.dialog);
    tool.lpszText = as_wide(help.tip_text.data());
    return tool;
}

HWND make_balloon(DialogHelp& help) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, help.dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tip == nullptr) return nullptr;
    TTTOOLINFOW tool = tool_of(help);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, scale_px(BALLOON_WIDTH, window_dpi(help.dialog)));
    return tip;
}

void show_balloon(DialogHelp& help, POINT at) {
    if (g_balloon != nullptr) hide_balloon(*g_balloon);
    help.tip_text = whats_this_text(help.screen);
    if (help.tip_text.empty()) return;
    if (help.tip == nullptr) help.tip = make_balloon(help);
    if (help.tip == nullptr) return;
    TTTOOLINFOW tool = tool_of(help);
    SendMessageW(help.tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(help.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(help.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    help.tip_shown = true;
    g_balloon = &help;
    SetTimer(help.dialog, BALLOON_TIMER, BALLOON_MS, nullptr);
}

// The corner the keyboard's menu and balloon are placed by.
POINT control_corner(HWND control, bool bottom, int offset_x, int offset_y) {
    RECT r;
    GetWindowRect(control, &r);
    const int dpi = window_dpi(control);
    const bool mirrored = (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const int x = mirrored ? r.right - scale_px(offset_x, dpi) : r.left + scale_px(offset_x, dpi);
    return {x, (bottom ? r.bottom : r.top) + scale_px(offset_y, dpi)};
}

}  // namespace

void offer_whats_this(DialogHelp& help, HWND control, const POINT* at) {
    if (control == nullptr || control == help.dialog) control = GetFocus();
    if (control == nullptr || GetAncestor(control, GA_ROOT) != help.dialog) control = help.dialog;
    const POINT menu_at = at != nullptr ? *at : control_corner(control, false, MENU_OFFSET, MENU_OFFSET);
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    AppendMenuW(menu, MF_STRING, WHATS_THIS_ITEM, as_wide(text(TEXT_WHATS_THIS)));
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         menu_at.x, menu_at.y, 0, help.dialog, nullptr));
    DestroyMenu(menu);
    if (chosen != WHATS_THIS_ITEM) return;
    show_balloon(help, at != nullptr ? *at : control_corner(control, true, BALLOON_OFFSET, 0));
}

void hide_balloon(DialogHelp& help) {
    if (g_balloon == &help) g_balloon = nullptr;
    if (!help.tip_shown) return;
    help.tip_shown = false;
    KillTimer(help.dialog, BALLOON_TIMER);
    if (help.tip == nullptr) return;
    TTTOOLINFOW tool = tool_of(help);
    SendMessageW(help.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

DialogHelp* balloon_owner() {
    return g_balloon;
}
