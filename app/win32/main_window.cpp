// The main window "QuorvelWnd": its class, its creation and a window
// procedure that only unpacks the messages and calls their handlers.
// Commands and the workers' messages go to the screen or shared part that
// owns them (routes.cpp).
#include "app/win32/main_window.h"

#include "app/logic/main_layout.h"
#include "app/logic/window_texts.h"
#include "app/win32/app_state.h"
#include "app/win32/commands.h"
#include "app/win32/demo_player.h"
#include "app/win32/main_close.h"
#include "app/win32/main_layout_win.h"
#include "app/win32/menu_bar.h"
#include "app/win32/routes.h"
#include "app/win32/screen_switch.h"
#include "i18n/wide.h"
#include "pages/win32/dpi.h"
#include "platform/platform.h"
#include "support/log.h"

namespace {

MainWindow g_main_window;

constexpr COLORREF DEMO_CAPTION_COLOUR = RGB(245, 158, 11);
constexpr DWORD DWM_CAPTION_COLOUR_ATTRIBUTE = 35;
constexpr DWORD MAIN_WINDOW_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The amber caption of demo mode, where the desktop window manager offers it.
void colour_demo_caption(HWND window) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr) return;
    auto set =
        reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    if (set != nullptr)
        set(window, DWM_CAPTION_COLOUR_ATTRIBUTE, &DEMO_CAPTION_COLOUR, sizeof DEMO_CAPTION_COLOUR);
    FreeLibrary(dwm);
}

// Every screen's controls (hidden), then the result area and the foot row:
// the creation order is the Tab order.
void create_controls(MainWindow& w) {
    for (int s = 0; s < SCREEN_COUNT; ++s) screen_hooks(static_cast<Screen>(s)).create(w);
    create_result_area(w);
    create_foot_row(w);
    apply_fonts(w);
}

// ---- Handlers -----------------------------------------------------------------------

void on_create(MainWindow& w, HWND hwnd) {
    w.hwnd = hwnd;
    w.dpi = window_dpi(hwnd);
    create_fonts(w);
    create_controls(w);
    enter_first_screen(w);
    lay_out(w);
}

void on_size(MainWindow& w, WPARAM kind) {
    if (kind != SIZE_MINIMIZED) lay_out(w);
}

void on_min_max_info(MainWindow& w, MINMAXINFO* info) {
    const LayoutRect min = minimum_window_size(w.dpi);
    info->ptMinTrackSize.x = min.width;
    info->ptMinTrackSize.y = min.height;
}

void on_dpi_changed(MainWindow& w, int dpi, const RECT* suggested) {
    w.dpi = dpi;
    const MainFonts previous = std::move(w.fonts);  // released after the controls have the new ones
    create_fonts(w);
    apply_fonts(w);
    SetWindowPos(w.hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out(w);
}

// Static controls (and the read-only result box) on the window colour; the
// screen-ID footer in grey.
LRESULT on_colour_static(HDC dc, HWND control) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(GetDlgCtrlID(control) == ID_SCREEN_ID ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

// A button, a control's notification, a menu item, an accelerator, Enter or Esc.
void on_command(MainWindow& w, const Command& command) {
    if (command.control == nullptr) log_menu_command(w, command.id);
    route_command(w, command);
}

// The window's one timer is the demo tour's.
void on_timer(MainWindow& w, WPARAM id) {
    if (id == DEMO_TIMER_ID) demo_on_timer(w);
}

LRESULT CALLBACK main_window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    MainWindow& w = g_main_window;
    switch (message) {
        case WM_CREATE:
            on_create(w, hwnd);
            return 0;
        case WM_SIZE:
            on_size(w, wp);
            return 0;
        case WM_GETMINMAXINFO:
            on_min_max_info(w, reinterpret_cast<MINMAXINFO*>(lp));
            return 0;
        case WM_DPICHANGED:
            on_dpi_changed(w, HIWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_CTLCOLORSTATIC:
            return on_colour_static(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_COMMAND:
            on_command(w, Command{LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)});
            return 0;
        case WM_TIMER:
            on_timer(w, wp);
            return 0;
        case WM_DESTROY:
            on_main_window_destroyed(w);
            return 0;
        default:
            if (message >= APP_MESSAGE_BASE &&
                route_worker_message(w, WorkerMessage{message, static_cast<std::uintptr_t>(wp),
                                                      static_cast<std::intptr_t>(lp)}))
                return 0;
            return DefWindowProcW(hwnd, message, wp, lp);
    }
}

}  // namespace

MainWindow& main_window() {
    return g_main_window;
}

bool register_main_window_class(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = main_window_proc;
    wc.hInstance = instance;
    wc.hIcon = g_app.icon_large;
    wc.hIconSm = g_app.icon_small;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    return RegisterClassExW(&wc) != 0;
}

HWND create_main_window(HINSTANCE instance) {
    const CommandLine& line = g_app.command_line;
    const int dpi = window_dpi(nullptr);
    const int width = scale_px(MAIN_WINDOW_WIDTH, dpi);
    const int height = scale_px(MAIN_WINDOW_HEIGHT, dpi);
    const std::u16string title = main_window_title(line.demo, line.presentation);
    MainWindow& w = g_main_window;
    w.machine = read_menu_machine();
    w.choices.logging = logging_on();
    HWND hwnd = CreateWindowExW(0, MAIN_WINDOW_CLASS, as_wide(title.c_str()), MAIN_WINDOW_STYLE,
                                CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr,
                                build_menu_bar(build_menu_tree(w.machine, w.choices)), instance, nullptr);
    if (hwnd != nullptr && line.demo && !line.presentation) colour_demo_caption(hwnd);
    return hwnd;
}
