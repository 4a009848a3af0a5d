// The shared result area (the plain result box for now), the copy to the
// clipboard, and small text helpers of the window layer.
#include "app/win32/main_window.h"
#include "i18n/wide.h"
#include "pages/win32/clipboard.h"

void set_window_text(HWND window, const char16_t* text) {
    SetWindowTextW(window, as_wide(text));
}

void set_window_text(HWND window, const std::u16string& text) {
    set_window_text(window, text.c_str());
}

std::u16string window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::u16string();
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(window, as_wide(text.data()), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

namespace {
ResultPage g_result_page;  // about 800 KB: static storage
}  // namespace

ResultPage& result_page() {
    return g_result_page;
}

// Any text set here replaces the page: the plain box shows it.
void show_plain_text(MainWindow& w, const std::u16string& text) {
    set_window_text(w.controls.result_text, text);
    if (w.controls.result_page != nullptr) ShowWindow(w.controls.result_page, SW_HIDE);
    ShowWindow(w.controls.result_text, SW_SHOW);
}

std::u16string plain_text(const MainWindow& w) {
    return window_text(w.controls.result_text);
}

// Copies the whole plain result as Unicode text; nothing when it is empty.
void copy_result(MainWindow& w) {
    const std::u16string text = plain_text(w);
    if (!text.empty()) copy_to_clipboard(w.hwnd, text);
}

// Ctrl+A: selects the whole text of the focused edit box; anywhere else it does nothing.
void select_all_in_focused_edit() {
    HWND focus = GetFocus();
    wchar_t name[16] = {};
    if (focus == nullptr || GetClassNameW(focus, name, 16) == 0 || lstrcmpiW(name, L"Edit") != 0) return;
    SendMessageW(focus, EM_SETSEL, 0, -1);
}
