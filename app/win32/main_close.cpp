// Closing the main window: keep its placement and write the settings, stop
// every screen's jobs (each waits up to 5 s for each of its worker threads,
// then abandons it), and end the message loop with the run's exit code.
#include "app/win32/main_close.h"

#include "app/win32/app_state.h"
#include "app/win32/main_window.h"
#include "app/win32/routes.h"
#include "app/win32/settings_window.h"
#include "support/log.h"

namespace {

void store_placement(const MainWindow& w) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(w.hwnd, &placement)) return;
    g_app.placement.stored = true;
    g_app.placement.normal_position = placement.rcNormalPosition;
    g_app.placement.maximised = placement.showCmd == SW_SHOWMAXIMIZED;
}

}  // namespace

void on_main_window_destroyed(MainWindow& w) {
    store_placement(w);
    store_settings_at_close(w);
    for (int s = 0; s < SCREEN_COUNT; ++s)
        if (const auto close = screen_hooks(static_cast<Screen>(s)).close) close(w);
    w.fonts = MainFonts{};
    g_app.main_window = nullptr;
    log("closed");
    PostQuitMessage(g_app.exit_code);
}
