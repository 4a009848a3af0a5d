// The help window: 960 x 700 pixels at 96 DPI, placed 40 right and 30 below
// the main window's top-left corner, mirrored in Arabic. Its text view fills
// the width down to 56 pixels above the bottom; under it, on the page
// background with a border line, the grey footer from 20 pixels in and the
// Close button (110 x 32, 12 from the right and bottom). Esc, Close or the
// close box destroy it. The view shows each screen's help until the
// formatted guide takes its place.
#include "help/win32/help_window.h"

#include <commctrl.h>

#include <algorithm>

#include "app/logic/program_identity.h"
#include "help/about_text.h"
#include "help/screen_directory.h"
#include "help/screen_help_text.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/wide.h"
#include "pages/dpi_scale.h"
#include "pages/win32/dpi.h"
#include "platform/win32/handles.h"

namespace {

constexpr const wchar_t* HELP_CLASS = L"QuorvelHelp";
constexpr int WINDOW_WIDTH = 960, WINDOW_HEIGHT = 700, OFFSET_X = 40, OFFSET_Y = 30;
constexpr int BUTTON_WIDTH = 110, BUTTON_HEIGHT = 32, BUTTON_MARGIN = 12;
constexpr int FOOT_HEIGHT = BUTTON_HEIGHT + 2 * BUTTON_MARGIN;
constexpr int FOOTER_LEFT = 20, FOOTER_GAP = 50;
constexpr int VIEW_POINTS = 10, FOOTER_POINTS = 8;
constexpr COLORREF PAGE_BACKGROUND = RGB(246, 248, 250), BORDER = RGB(214, 220, 228);
constexpr int VIEW_ID = 101, FOOTER_ID = 102;
constexpr UINT_PTR VIEW_KEYS_SUBCLASS = 0x4856;

struct HelpWindow {
    HWND hwnd = nullptr;
    HWND view = nullptr;
    HWND close = nullptr;
    HWND footer = nullptr;
    int dpi = 96;
    FontHolder view_font, footer_font;
    BrushHolder page_brush;
};

HelpWindow g_help;

FontHolder make_font(int points, int dpi) {
    return FontHolder(CreateFontW(font_height(points, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                  DEFAULT_PITCH, L"Segoe UI"));
}

// The view leaves Tab, Enter and Esc to the window's keyboard handling.
LRESULT CALLBACK view_keys(HWND view, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(view, message, wp, lp) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    if (message == WM_CHAR && (wp == L'\t' || wp == 0x1B)) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(view, view_keys, VIEW_KEYS_SUBCLASS);
    return DefSubclassProc(view, message, wp, lp);
}

HWND make_child(HWND parent, const wchar_t* window_class, const char16_t* text, DWORD style, int id) {
    return CreateWindowExW(0, window_class, as_wide(text), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

void apply_fonts(HelpWindow& h) {
    h.view_font = make_font(VIEW_POINTS, h.dpi);
    h.footer_font = make_font(FOOTER_POINTS, h.dpi);
    SendMessageW(h.view, WM_SETFONT, reinterpret_cast<WPARAM>(h.view_font.get()), TRUE);
    SendMessageW(h.close, WM_SETFONT, reinterpret_cast<WPARAM>(h.view_font.get()), TRUE);
    SendMessageW(h.footer, WM_SETFONT, reinterpret_cast<WPARAM>(h.footer_font.get()), TRUE);
}

void lay_out(const HelpWindow& h) {
    RECT client;
    GetClientRect(h.hwnd, &client);
    const auto px = [&](int length) { return scale_px(length, h.dpi); };
    const int w = client.right, ht = client.bottom;
    DeferredMoves moves(3);
    moves.move(h.view, 0, 0, w, std::max(0, ht - px(FOOT_HEIGHT)));
    moves.move(h.close, w - px(BUTTON_MARGIN + BUTTON_WIDTH), ht - px(BUTTON_MARGIN + BUTTON_HEIGHT),
               px(BUTTON_WIDTH), px(BUTTON_HEIGHT));
    moves.move(h.footer, px(FOOTER_LEFT), ht - px(BUTTON_MARGIN + BUTTON_HEIGHT),
               std::max(0, w - px(BUTTON_WIDTH) - px(FOOTER_GAP)), px(BUTTON_HEIGHT));
}

// ---- Handlers -----------------------------------------------------------------------

void on_create(HelpWindow& h, HWND hwnd) {
    h.hwnd = hwnd;
    h.dpi = window_dpi(hwnd);
    h.page_brush = BrushHolder(CreateSolidBrush(PAGE_BACKGROUND));
    h.view = make_child(hwnd, WC_EDITW, u"",
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, VIEW_ID);
    SendMessageW(h.view, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(h.view, as_wide(all_screens_help().c_str()));
    SetWindowSubclass(h.view, view_keys, VIEW_KEYS_SUBCLASS, 0);
    h.close = make_child(hwnd, WC_BUTTONW, text(TEXT_CLOSE_BUTTON), WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    h.footer = make_child(hwnd, WC_STATICW, help_footer_text().c_str(),
                          SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, FOOTER_ID);
    apply_fonts(h);
    lay_out(h);
}

void on_paint(const HelpWindow& h) {
    PaintHolder paint(h.hwnd);
    RECT client;
    GetClientRect(h.hwnd, &client);
    FillRect(paint.get(), &client, h.page_brush.get());
    const int line_y = client.bottom - scale_px(FOOT_HEIGHT, h.dpi);
    BrushHolder border(CreateSolidBrush(BORDER));
    const RECT line = {0, line_y, client.right, line_y + 1};
    FillRect(paint.get(), &line, border.get());
}

LRESULT on_colour_static(const HelpWindow& h, HDC dc, HWND control) {
    if (control == h.view) {  // the read-only view: a white page
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkColor(dc, PAGE_BACKGROUND);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return reinterpret_cast<LRESULT>(h.page_brush.get());
}

void on_dpi_changed(HelpWindow& h, int dpi, const RECT* suggested) {
    h.dpi = dpi;
    const FontHolder old_view = std::move(h.view_font), old_footer = std::move(h.footer_font);
    apply_fonts(h);
    SetWindowPos(h.hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void on_destroy(HelpWindow& h) {
    h = HelpWindow{};
}

LRESULT CALLBACK help_window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    HelpWindow& h = g_help;
    switch (message) {
        case WM_CREATE:
            on_create(h, hwnd);
            return 0;
        case WM_SIZE:
            lay_out(h);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            on_paint(h);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_CTLCOLORSTATIC:
            return on_colour_static(h, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_COMMAND:
            if (LOWORD(wp) == IDCANCEL) DestroyWindow(hwnd);
            return 0;
        case WM_SETFOCUS:
            SetFocus(h.view);
            return 0;
        case WM_DPICHANGED:
            on_dpi_changed(h, HIWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_NCDESTROY:
            on_destroy(h);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wp, lp);
    }
}

bool register_help_class() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = help_window_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    wc.lpszClassName = HELP_CLASS;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

}  // namespace

void open_help(HWND main_window) {
    if (g_help.hwnd != nullptr) {
        if (IsIconic(g_help.hwnd)) ShowWindow(g_help.hwnd, SW_RESTORE);
        SetForegroundWindow(g_help.hwnd);
        SetFocus(g_help.view);
        return;
    }
    if (!register_help_class()) return;
    const int dpi = window_dpi(main_window);
    RECT main = {};
    if (main_window != nullptr) GetWindowRect(main_window, &main);
    const DWORD ex_style = right_to_left(current_language()) ? WS_EX_LAYOUTRTL : 0;
    const std::u16string title = format_text(text(TEXT_HELP_WINDOW_TITLE), {PRODUCT_NAME_16});
    HWND hwnd = CreateWindowExW(
        ex_style, HELP_CLASS, as_wide(title.c_str()), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        main.left + scale_px(OFFSET_X, dpi), main.top + scale_px(OFFSET_Y, dpi), scale_px(WINDOW_WIDTH, dpi),
        scale_px(WINDOW_HEIGHT, dpi), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) return;
    record_screen_change(SCREEN_HELP);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetFocus(g_help.view);
}

HWND help_window() {
    return g_help.hwnd;
}
