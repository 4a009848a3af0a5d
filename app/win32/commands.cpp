// Commands from buttons, the menu and the accelerators, and the two keys of
// the window's dialog-style keyboard handling: Enter (command 1) and Esc
// (command 2).
#include "app/logic/menu_text.h"
#include "app/win32/main_window.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "support/log.h"

namespace {

void go_to_find(MainWindow& w) {
    switch_screen(w, Screen::find);
}

}  // namespace

void log_menu_command(const MainWindow& w, int id) {
    HMENU menu = GetMenu(w.hwnd);
    wchar_t item[128] = {};
    if (menu == nullptr || GetMenuStringW(menu, static_cast<UINT>(id), item, 128, MF_BYCOMMAND) <= 0) return;
    log("command: %s", utf16_to_utf8(menu_command_name(as_utf16(item)).c_str()).c_str());
}

void run_command(MainWindow& w, int id) {
    switch (id) {
        case ID_FIND:
            on_enter(w);
            break;
        case ID_ESCAPE:
            on_escape(w);
            break;
        case ID_COPY_RESULT:
        case CMD_COPY_RESULT:
            copy_result(w);
            break;
        case CMD_EXIT:
            DestroyWindow(w.hwnd);
            break;
        case CMD_SELECT_ALL:
            select_all_in_focused_edit();
            break;
        case CMD_GENERATE_SCREEN:
            switch_screen(w, Screen::generate);
            break;
        case CMD_RANGES_SCREEN:
            if (!w.busy.speed_test && !w.busy.search && !w.busy.generation) switch_screen(w, Screen::ranges);
            break;
        case CMD_RUN_SPEED_TEST:
            // The speed test runs on the Benchmark screen; until it is built the command shows the screen.
            if (!w.busy.speed_test && !w.busy.search && !w.busy.generation && !w.busy.count)
                switch_screen(w, Screen::benchmark);
            break;
        case CMD_BACK_TO_FIND:
        case ID_BENCHMARK_BACK:
        case ID_GENERATE_BACK:
        case ID_RANGES_BACK:
            go_to_find(w);
            break;
        default:
            break;  // commands of features still to come
    }
}

// Enter: cancels a running search; on Find starts one and leaves the number
// selected for the next. The other screens' commands come with their features.
void on_enter(MainWindow& w) {
    if (w.busy.search) {
        cancel_search(w);
        return;
    }
    if (w.busy.speed_test || w.screen != Screen::find) return;
    start_find(w);
    if (!w.busy.search && IsWindowEnabled(w.controls.number_box)) {
        SetFocus(w.controls.number_box);
        SendMessageW(w.controls.number_box, EM_SETSEL, 0, -1);
    }
}

// Esc, first match wins: a running search is cancelled; running pair
// searches or factorisation are stopped (the result then shows them
// stopped); otherwise any screen but Find goes back to Find.
void on_escape(MainWindow& w) {
    if (w.busy.search) {
        cancel_search(w);
        return;
    }
    if (find_followups_running()) {
        stop_find_followups(w);
        if (w.screen == Screen::find) rebuild_find_result(w);
        return;
    }
    if (w.screen != Screen::find) go_to_find(w);
}
