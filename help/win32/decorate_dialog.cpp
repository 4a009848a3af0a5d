// Decorating a dialog: the ID strip (the dialog grows 16 pixels; a grey
// static with the screen ID 7 from the left, 120 wide, 1 below the strip's
// top and 2 shorter, kept at the bottom on resizing), the "?" button for a
// dialog with a system menu and no minimise or maximise box, and a
// subclass that answers F1, "?" and right-clicks. F1 is caught by a
// message hook on the thread, before the focused control sees it; the hook
// lives while any decorated dialog does.
#include "help/win32/decorate_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include "help/screen_directory.h"
#include "help/screen_help_text.h"
#include "help/win32/dialog_help_state.h"
#include "help/win32/screen_help_dialog.h"
#include "help/win32/whats_this.h"
#include "i18n/wide.h"
#include "pages/dpi_scale.h"
#include "pages/win32/dpi.h"

namespace {

// The subclass ID must be the same in SetWindowSubclass and RemoveWindowSubclass, or on_destroyed
// would not take the subclass off.
constexpr UINT_PTR HELP_SUBCLASS = 0x5148;
constexpr const wchar_t* HELP_PROPERTY = L"QuorvelScreenHelp";
constexpr int STRIP_ID = 0x7F5A;
// These are pixels at 96 DPI. place_strip and add_strip scale each one with scale_px for the
// dialog's own DPI.
constexpr int STRIP_HEIGHT = 16, STRIP_LEFT = 7, STRIP_WIDTH = 120;

// One hook serves every decorated dialog. g_decorated counts them, so decorate_dialog installs the
// hook for the first and on_destroyed removes it when the count falls back to zero.
HHOOK g_hook = nullptr;
int g_decorated = 0;

// The function-local static registers the name once. The same name always yields the same message,
// so help_subclass recognises what f1_hook posts.
UINT screen_help_message() {
    static const UINT message = RegisterWindowMessageW(L"QuorvelScreenHelpF1");
    return message;
}

// F1 pressed while a menu is open is left to the menu. If GetGUIThreadInfo fails, this returns
// false and F1 is handled as usual.
bool menu_open() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

// Any mouse press, in the client or the frame, and any key press closes the What's this? balloon.
// Moves and releases leave it showing.
bool ends_balloon(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK f1_hook(int code, WPARAM wp, LPARAM lp) {
    // A WH_GETMESSAGE hook also sees messages that PeekMessage only looks at. Acting only on
    // PM_REMOVE handles each message once, when it is really taken off the queue.
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lp);
        if (ends_balloon(msg->message) && balloon_owner() != nullptr) hide_balloon(*balloon_owner());
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && !menu_open()) {
            // dialog_help_of goes from the focused control up to its root window or property-sheet
            // page, so F1 anywhere inside a decorated dialog is caught. F1 in undecorated windows
            // passes through untouched.
            DialogHelp* help = dialog_help_of(msg->hwnd);
            if (help != nullptr) {
                // The key is swallowed even when f1_opens_help is false, because that check
                // happens later, in help_subclass.
                msg->message = WM_NULL;  // the focused control never sees it
                // The request is posted instead of acted on here, so the help opens from the
                // dialog's own subclass after the hook has returned.
                PostMessageW(help->dialog, screen_help_message(), 0, 0);
            }
        }
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

// Example: with a scaled height of 16 and a client bottom of 300, the strip's top is 285 and its
// height is 14. It ends at 299, a pixel inside the foot.
void place_strip(const DialogHelp& help) {
    RECT client;
    GetClientRect(help.dialog, &client);
    const int dpi = window_dpi(help.dialog);
    MoveWindow(help.strip, scale_px(STRIP_LEFT, dpi), client.bottom - scale_px(STRIP_HEIGHT, dpi) + 1,
               scale_px(STRIP_WIDTH, dpi), scale_px(STRIP_HEIGHT, dpi) - 2, TRUE);
}

void add_strip(DialogHelp& help) {
    const int dpi = window_dpi(help.dialog);
    RECT window;
    GetWindowRect(help.dialog, &window);
    // The window grows by one strip height before the strip is made, so the existing controls keep
    // their places and the strip takes the new band.
    SetWindowPos(help.dialog, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + scale_px(STRIP_HEIGHT, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    help.strip = CreateWindowExW(0, WC_STATICW, as_wide(screen_id_text(help.screen).c_str()),
                                 WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFT, 0, 0, 0, 0, help.dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(STRIP_ID)),
                                 GetModuleHandleW(nullptr), nullptr);
    // Without WM_SETFONT a created static draws in the system font, not the dialog's.
    SendMessageW(help.strip, WM_SETFONT, SendMessageW(help.dialog, WM_GETFONT, 0, 0), FALSE);
    place_strip(help);
}

void add_context_help_button(HWND dialog) {
    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    // The "?" caption button only appears without minimise and maximise boxes, so other dialogs
    // keep their caption as it is.
    if ((style & WS_SYSMENU) == 0 || (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0) return;
    SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    // SWP_FRAMECHANGED makes the frame recalculate, so the new extended style shows in the caption
    // at once.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- Handlers -----------------------------------------------------------------------

LRESULT on_colour_static(DialogHelp& help, HDC dc, HWND control, LRESULT usual) {
    // Other statics keep whatever the dialog's own procedure chose for them.
    if (control != help.strip) return usual;
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    // GetSysColorBrush gives a system brush, which is not deleted.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void on_help(DialogHelp& help, const HELPINFO* info) {
    // Only help for a control is answered. Menu-item help (HELPINFO_MENUITEM) is ignored.
    if (info == nullptr || info->iContextType != HELPINFO_WINDOW) return;
    HWND control = static_cast<HWND>(info->hItemHandle);
    offer_whats_this(help, control, &info->MousePos);
}

void on_context_menu(DialogHelp& help, HWND control, LPARAM position) {
    // (-1, -1) means the menu came from the keyboard rather than a right-click, so no point is
    // passed and offer_whats_this places the balloon itself.
    if (GET_X_LPARAM(position) == -1 && GET_Y_LPARAM(position) == -1) {
        offer_whats_this(help, control, nullptr);
        return;
    }
    const POINT at = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    offer_whats_this(help, control, &at);
}

// The order matters. The balloon is hidden and its tip destroyed while help is still valid, and
// the property goes before the delete so dialog_help_of can never return freed memory.
void on_destroyed(DialogHelp* help, HWND dialog, SUBCLASSPROC procedure) {
    hide_balloon(*help);
    if (help->tip != nullptr) DestroyWindow(help->tip);
    RemovePropW(dialog, HELP_PROPERTY);
    RemoveWindowSubclass(dialog, procedure, HELP_SUBCLASS);
    delete help;
    if (--g_decorated == 0 && g_hook != nullptr) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

LRESULT CALLBACK help_subclass(HWND dialog, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* help = reinterpret_cast<DialogHelp*>(data);
    // A registered message is not a constant, so it is tested before the switch.
    if (message == screen_help_message()) {
        if (help->f1_opens_help) show_screen_help(dialog, help->screen);
        return 0;
    }
    switch (message) {
        case WM_CTLCOLORSTATIC:
            // DefSubclassProc runs first, so its result can be passed through for every static
            // except the strip.
            return on_colour_static(*help, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp),
                                    DefSubclassProc(dialog, message, wp, lp));
        case WM_SIZE:
            // The handler breaks instead of returning, so the dialog still gets WM_SIZE after the
            // strip is moved.
            place_strip(*help);
            break;
        case WM_HELP:
            on_help(*help, reinterpret_cast<const HELPINFO*>(lp));
            // TRUE tells the system the help request was handled.
            return TRUE;
        case WM_CONTEXTMENU:
            on_context_menu(*help, reinterpret_cast<HWND>(wp), lp);
            return 0;
        case WM_TIMER:
            // Timers other than the balloon's go on to the dialog.
            if (wp != BALLOON_TIMER) break;
            hide_balloon(*help);
            return 0;
        case WM_ACTIVATE:
        case WM_ENTERMENULOOP:
            hide_balloon(*help);
            break;
        case WM_NCDESTROY: {
            // WM_NCDESTROY is the last message a window gets. Default processing runs first, and
            // only then is help freed, so nothing touches it afterwards.
            const LRESULT result = DefSubclassProc(dialog, message, wp, lp);
            on_destroyed(help, dialog, help_subclass);
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(dialog, message, wp, lp);
}

}  // namespace

DialogHelp* dialog_help_of(HWND window) {
    HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root == nullptr) return nullptr;
    if (auto* help = static_cast<DialogHelp*>(GetPropW(root, HELP_PROPERTY))) return help;
    // A property sheet answers with its current page's screen.
    wchar_t name[16] = {};
    GetClassNameW(root, name, 16);
    if (lstrcmpW(name, L"#32770") != 0) return nullptr;
    // A standard dialog without the property may be a property sheet. The help then comes from its
    // current page.
    HWND page = reinterpret_cast<HWND>(SendMessageW(root, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page != nullptr && IsWindow(page) ? static_cast<DialogHelp*>(GetPropW(page, HELP_PROPERTY))
                                             : nullptr;
}

void decorate_dialog(HWND dialog, int screen, bool f1_opens_help) {
    // A second call for the same dialog does nothing, so the strip and the counted hook are added
    // only once.
    if (dialog == nullptr || GetPropW(dialog, HELP_PROPERTY) != nullptr) return;  // once per dialog
    // Owned by the subclass: deleted when the dialog is destroyed (on_destroyed).
    auto* help = new DialogHelp;
    help->dialog = dialog;
    help->screen = screen;
    help->f1_opens_help = f1_opens_help;
    // If subclassing fails, nothing has been added yet, so freeing help undoes everything.
    if (!SetWindowSubclass(dialog, help_subclass, HELP_SUBCLASS, reinterpret_cast<DWORD_PTR>(help))) {
        delete help;
        return;
    }
    SetPropW(dialog, HELP_PROPERTY, help);
    // The hook watches only the calling thread's queue. If SetWindowsHookExW fails, g_hook stays
    // null while the count still rises; on_destroyed allows for that.
    if (g_decorated++ == 0) g_hook = SetWindowsHookExW(WH_GETMESSAGE, f1_hook, nullptr, GetCurrentThreadId());
    add_strip(*help);
    add_context_help_button(dialog);
    record_screen_change(screen);
}
