// The Find screen: the number label that follows the typing, and the Find
// run that Enter starts (answered at once up to 2^128 - 159, else on the
// search thread), whose pair searches and factorisation each rebuild the
// result as they report. The run does the work; this file shows it.
#include "app/win32/find_screen.h"

#include <algorithm>

#include "app/logic/number_label_text.h"
#include "app/win32/controls.h"
#include "app/win32/main_layout_win.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_choices.h"
#include "app/win32/routes.h"
#include "core/number_format.h"
#include "find/find_report.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/wide.h"
#include "support/log.h"

namespace {

constexpr int NUMBER_BOX_LIMIT = 2000;
constexpr std::size_t FIND_TEXT_MAX = 2099;
constexpr int WORKER_WAIT_MS = 5000;  // at close, for each of the run's threads
// A search of a large number on many threads reports after every batch,
// hundreds of times a second; redrawing the text for each would keep the
// window's queue so full that Esc could not get through.
constexpr double PROGRESS_TEXT_INTERVAL_S = 0.1;

struct FindScreen {
    HWND label = nullptr, number_box = nullptr, button = nullptr, method_note = nullptr;
    int number_lines = 1;
    FindRun run;                   // the last number entered
    int search_bits = 0;           // of the running background search's input
    double progress_shown_at = 0;  // clock_seconds of the last progress text
    bool page_stale = false;       // the result changed while another screen showed
};

FindScreen g_find;  // the window thread's; a FindRun is large, so static storage

// A message for the Find screen, in its snapshot while another screen shows.
void set_find_text(MainWindow& w, const std::u16string& text) {
    g_find.page_stale = false;
    set_screen_text(w, Screen::find, text);
}

std::u16string grouped_count(u64 count) {
    char buf[U128_GROUPED_MAX + 1];
    const int length = format_u128_grouped(count, buf, sizeof buf);
    return std::u16string(buf, buf + length);
}

// Rebuilds the result page from the run's records; while another screen
// shows, Find's snapshot gets the text and the page is built on return.
void rebuild_find_result(MainWindow& w, bool keep_scroll) {
    if (!g_find.run.has_result) return;
    if (w.screen != Screen::find) {
        set_screen_text(w, Screen::find, find_result_text(g_find.run));
        g_find.page_stale = true;
        return;
    }
    find_result_page(result_page(), g_find.run, keep_scroll);
}

void start_find(MainWindow& w) {
    if (w.busy.search) return;
    const std::u16string typed = window_text(g_find.number_box);
    FindSettings settings;
    settings.sink = MessageSink{w.hwnd, nullptr, nullptr};
    FindRun& run = g_find.run;
    switch (find_start(run, typed.c_str(), std::min(typed.size(), FIND_TEXT_MAX), settings)) {
        case FindOutcome::invalid:
            set_find_text(w, text(TEXT_NUMBER_INVALID));
            break;
        case FindOutcome::empty:
            set_find_text(w, text(TEXT_NUMBER_EMPTY));
            break;
        case FindOutcome::too_large:
            set_find_text(w, text(TEXT_NUMBER_TOO_LARGE));
            break;
        case FindOutcome::no_thread:
            log("search: the search thread could not be started");
            set_find_text(w, text(TEXT_SEARCH_THREAD_NOT_STARTED));
            break;
        case FindOutcome::foreground:
            rebuild_find_result(w, false);
            break;
        case FindOutcome::background:
            g_find.search_bits = bn_bit_length(run.search.number);
            g_find.progress_shown_at = clock_seconds();
            set_search_busy(w, true);
            set_find_text(w, format_text(text(TEXT_SEARCH_STARTED), {g_find.search_bits}));
            break;
    }
}

}  // namespace

// ---- Create and lay out -------------------------------------------------------------

void create_find_screen(MainWindow& w) {
    FindScreen& f = g_find;
    f.label = make_static(w, text(TEXT_FIND_NUMBER_LABEL_START), 0, ID_NUMBER_LABEL);
    f.number_box = make_control(w, WC_EDITW, u"", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                                ID_NUMBER_BOX, WS_EX_CLIENTEDGE);
    SendMessageW(f.number_box, EM_SETLIMITTEXT, NUMBER_BOX_LIMIT, 0);
    SendMessageW(f.number_box, EM_SETCUEBANNER, FALSE,
                 reinterpret_cast<LPARAM>(as_wide(text(TEXT_FIND_NUMBER_CUE_BANNER))));
    ShowScrollBar(f.number_box, SB_VERT, FALSE);
    subclass_dialog_keys(f.number_box);
    f.button = make_button(w, TEXT_FIND_NEAREST_PRIME_BUTTON, ID_FIND, BS_DEFPUSHBUTTON);
    f.method_note = make_static(w, text(TEXT_FIND_METHOD_NOTE), 0, ID_METHOD_NOTE);
}

void find_screen_fonts(MainWindow& w) {
    for (HWND control : {g_find.label, g_find.button, g_find.method_note})
        set_control_font(control, w.fonts.interface_font.get());
    set_control_font(g_find.number_box, w.fonts.digits.get());
}

void lay_out_find_screen(MainWindow&, const MainLayout& layout, ControlPlacer& placer) {
    placer.place(g_find.label, layout.find.label);
    placer.place(g_find.number_box, layout.find.number_box);
    placer.place(g_find.button, layout.find.find_button);
    placer.place(g_find.method_note, layout.find.method_note);
}

void find_screen_after_layout(MainWindow&, const MainLayout& layout) {
    ShowScrollBar(g_find.number_box, SB_VERT, layout.find.number_scroll_bar);
}

int find_number_lines(const MainWindow&) {
    return g_find.number_lines;
}

// ---- Busy state ---------------------------------------------------------------------

void refresh_find_row(MainWindow& w) {
    const BusyStates& b = w.busy;
    enable_control(g_find.number_box, !b.search && !b.generation && !b.speed_test);
    enable_control(g_find.button, !b.generation && !b.speed_test);
}

void focus_number_box(MainWindow& w) {
    if (w.screen == Screen::find && IsWindowEnabled(g_find.number_box)) SetFocus(g_find.number_box);
}

void set_search_busy(MainWindow& w, bool on) {
    w.busy.search = on;
    set_window_text(g_find.button, text(on ? TEXT_CANCEL_SEARCH_BUTTON : TEXT_FIND_NEAREST_PRIME_BUTTON));
    refresh_find_row(w);
    if (on)
        SetFocus(g_find.button);
    else
        focus_number_box(w);
    update_menu_greying(w);
}

// ---- Handlers -----------------------------------------------------------------------

void find_on_number_changed(MainWindow& w, const Command&) {
    const std::u16string typed = window_text(g_find.number_box);
    set_window_text(g_find.label,
                    number_label_text(typed.c_str(), std::min(typed.size(), NUMBER_LABEL_READ_MAX)));
    const int lines = static_cast<int>(SendMessageW(g_find.number_box, EM_GETLINECOUNT, 0, 0));
    if (lines != g_find.number_lines) {
        g_find.number_lines = lines;
        lay_out(w);
    }
}

// Enter on Find: starts a search and leaves the number selected for the next.
void find_on_enter(MainWindow& w) {
    start_find(w);
    if (!w.busy.search && IsWindowEnabled(g_find.number_box)) {
        SetFocus(g_find.number_box);
        SendMessageW(g_find.number_box, EM_SETSEL, 0, -1);
    }
}

void set_find_number(MainWindow&, const std::u16string& text) {
    set_window_text(g_find.number_box, text);
    const LPARAM end = static_cast<LPARAM>(text.size());
    SendMessageW(g_find.number_box, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void search_find_number(MainWindow& w) {
    start_find(w);
}

bool find_followers_busy(const MainWindow&) {
    return find_followers_running(g_find.run);
}

void cancel_search(MainWindow& w) {
    if (w.busy.search) find_cancel_search(g_find.run);
}

bool find_escape_search(MainWindow& w) {
    if (!w.busy.search) return false;
    cancel_search(w);
    return true;
}

bool find_escape_followers(MainWindow& w) {
    if (!find_followers_running(g_find.run)) return false;
    find_stop_followers(g_find.run);
    if (w.screen == Screen::find) rebuild_find_result(w, true);
    return true;
}

// The pair searches and the factorisation report to the Find screen only:
// leaving it stops them, and its result then shows them stopped.
void find_on_leave(MainWindow& w) {
    if (find_stop_followers(g_find.run)) rebuild_find_result(w, true);
}

void find_on_shown(MainWindow& w) {
    if (!g_find.page_stale) return;
    g_find.page_stale = false;
    rebuild_find_result(w, false);
}

void on_search_progress(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.search) return;  // a late message of a search that has ended
    const double now = clock_seconds();
    if (now - g_find.progress_shown_at < PROGRESS_TEXT_INTERVAL_S) return;
    g_find.progress_shown_at = now;
    const u64 tested = g_find.run.search.candidates_tested.load();
    set_find_text(w, format_text(text(TEXT_SEARCH_PROGRESS), {g_find.search_bits, grouped_count(tested)}));
}

void on_search_done(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.search) return;
    const bool found = find_search_ended(g_find.run);
    set_search_busy(w, false);
    if (!found) {
        set_find_text(w, text(TEXT_SEARCH_CANCELLED));
        return;
    }
    rebuild_find_result(w, false);
}

void on_pair_result(MainWindow& w, const WorkerMessage&) {
    // Into the Find screen's snapshot while another screen shows.
    if (find_pair_reported(g_find.run)) rebuild_find_result(w, true);
}

void on_factor_snapshot(MainWindow& w, const WorkerMessage&) {
    if (find_factors_reported(g_find.run)) rebuild_find_result(w, true);
}

// ---- Close --------------------------------------------------------------------------

void close_find_screen(MainWindow&) {
    if (!find_stop(g_find.run, WORKER_WAIT_MS))
        log("close: the search thread did not stop within 5 s; abandoned");
}

// ---- Show ---------------------------------------------------------------------------

void show_find_screen(MainWindow&, bool shown) {
    for (HWND control : {g_find.label, g_find.number_box, g_find.button, g_find.method_note})
        show_control(control, shown);
    set_default_button(g_find.button, shown);
}

HWND find_screen_focus(const MainWindow&) {
    return g_find.number_box;
}
