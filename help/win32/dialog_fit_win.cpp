// Measures each push button's and left-aligned static's text in the
// control's own font and lets the portable fitting (help/dialog_fit) move
// them; the dialog's window then grows by what its client area gained.
#include "help/win32/dialog_fit_win.h"

#include <string>
#include <vector>

#include "help/dialog_fit.h"
#include "pages/dpi_scale.h"
#include "pages/win32/dpi.h"
#include "platform/win32/handles.h"

namespace {

// Example: for a 60-pixel text, an edge width of 2 and padding scaled to 12, the button needs 60 +
// 4 + 12 = 76 pixels.
constexpr int BUTTON_TEXT_PADDING = 12;  // beyond twice the edge width, at 96 DPI

// Pairs each window with its fitting input, so results from fit_dialog can be applied by the same
// index.
struct Measured {
    HWND control;
    FitControl fit;
};

std::wstring control_text(HWND control) {
    // One extra character makes room for the terminator. The resize then keeps only what
    // GetWindowTextW actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

FitKind kind_of(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (lstrcmpiW(name, L"Button") == 0) {
        // Only plain and default push buttons widen. Check boxes, radio buttons and group boxes
        // count as other and are neither measured nor changed in size.
        const LONG type = style & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? FitKind::push_button : FitKind::other;
    }
    if (lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT) return FitKind::left_static;
    return FitKind::other;
}

// The text's size in the control's font: one line for a button, wrapped at
// the control's width for a static.
int needed_length(HWND control, FitKind kind, int width, int dpi) {
    const std::wstring text = control_text(control);
    WindowDc dc(control);
    // If no device context can be had, the needed length is 0.
    if (dc.get() == nullptr) return 0;
    // Measuring in the control's own font makes the size match what it draws.
    SelectHolder font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width, 0};
    if (kind == FitKind::push_button) {
        DrawTextW(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left + 2 * GetSystemMetrics(SM_CXEDGE) + scale_px(BUTTON_TEXT_PADDING, dpi);
    }
    // With SS_NOPREFIX, "&" is drawn as it is. Without DT_NOPREFIX it would be taken as a prefix
    // and the text measured shorter.
    const UINT prefix = (GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    // r.right is the control's width, so DT_WORDBREAK wraps there and only the height grows.
    DrawTextW(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | prefix);
    return r.bottom - r.top;
}

std::vector<Measured> measure_controls(HWND dialog, int dpi) {
    std::vector<Measured> controls;
    // Children are read in Z order, up to FIT_CONTROLS_MAX. Any beyond that are neither measured
    // nor moved.
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr && controls.size() < FIT_CONTROLS_MAX;
         c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        // Turns both screen corners into the dialog's client coordinates, which is where
        // MoveWindow later places children.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        Measured m{c, {}};
        m.fit.rect = {r.left, r.top, r.right, r.bottom};
        m.fit.kind = kind_of(c);
        if (m.fit.kind != FitKind::other) m.fit.needed = needed_length(c, m.fit.kind, r.right - r.left, dpi);
        controls.push_back(m);
    }
    return controls;
}

}  // namespace

void fit_dialog_to_texts(HWND dialog) {
    const int dpi = window_dpi(dialog);
    const std::vector<Measured> controls = measure_controls(dialog, dpi);
    std::vector<FitControl> fits;
    for (const Measured& m : controls) fits.push_back(m.fit);
    RECT client;
    GetClientRect(dialog, &client);
    // fitted.rects follows the order of fits, which is the order of controls.
    const FitResult fitted = fit_dialog(fits, client.right, client.bottom);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const FitRect& was = controls[i].fit.rect;
        const FitRect& now = fitted.rects[i];
        // An unchanged control is not moved, which spares it a needless repaint.
        if (was.left == now.left && was.top == now.top && was.right == now.right && was.bottom == now.bottom)
            continue;
        MoveWindow(controls[i].control, now.left, now.top, now.right - now.left, now.bottom - now.top, TRUE);
    }
    const int grow_x = fitted.client_width - client.right, grow_y = fitted.client_height - client.bottom;
    if (grow_x == 0 && grow_y == 0) return;
    RECT window;
    GetWindowRect(dialog, &window);
    // The window moves back by half its growth, so it stays centred. For example, growing by 30
    // moves the left edge 15 to the left and widens the window by 30; an odd growth of 31 also
    // moves it by 15.
    SetWindowPos(dialog, nullptr, window.left - grow_x / 2, window.top - grow_y / 2,
                 window.right - window.left + grow_x, window.bottom - window.top + grow_y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
