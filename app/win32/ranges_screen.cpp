// The Ranges screen: its title, the From and To boxes (1 and 1,000,000 at
// creation), Count Primes, Save List..., Back, and the count busy state.
// From and To are read, Save List asks where and, for a long list,
// whether; the range run counts on its thread and posts progress and its
// end; the end shows the report (the page and its plain text), Save
// List's line, or why there is no result. Leaving the screen or closing the
// window stops a running count first.
#include "app/win32/ranges_screen.h"

#include "app/logic/settings.h"
#include "app/win32/controls.h"
#include "app/win32/list_save_dialog.h"
#include "app/win32/main_layout_win.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_choices.h"
#include "app/win32/routes.h"
#include "app/win32/screen_snapshot.h"
#include "app/win32/screen_switch.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "range_run/range_report.h"
#include "support/log.h"

namespace {

constexpr int RANGE_BOX_LIMIT = 1400;
constexpr int WORKER_WAIT_MS = 5000;  // at close, for the range thread

struct RangesScreen {
    HWND title = nullptr, from_label = nullptr, from = nullptr, to_label = nullptr, to = nullptr,
         count = nullptr, save_list = nullptr, back = nullptr;
    RangeRun run;  // the last count; it holds the first 10,000 primes, so static storage
};

RangesScreen g_ranges;  // the window thread's

// A message for the Ranges screen, in its snapshot while another screen shows.
void set_ranges_text(MainWindow& w, const std::u16string& text) {
    set_screen_text(w, Screen::ranges, text);
}

// From and To as typed; a refusal is shown and nothing starts.
bool read_bounds(MainWindow& w, RangeBounds& bounds) {
    const std::u16string from = window_text(g_ranges.from);
    const std::u16string to = window_text(g_ranges.to);
    const RangeInput input = range_read_bounds(from.c_str(), from.size(), to.c_str(), to.size(), bounds);
    if (input == RangeInput::ok) return true;
    set_ranges_text(w, range_input_message(input));
    return false;
}

void start_count(MainWindow& w, const RangeBounds& bounds, const std::u16string& list_path) {
    RangeSettings settings;
    settings.sink = MessageSink{w.hwnd, nullptr, nullptr};
    settings.threads = range_thread_count();
    settings.list_path = utf16_to_utf8(list_path.c_str());
    set_count_busy(w, true);
    set_ranges_text(w, range_started_text(!list_path.empty()));
    if (range_start(g_ranges.run, bounds, settings)) return;
    log("ranges: the range thread could not be started");
    set_count_busy(w, false);
    set_ranges_text(w, range_no_thread_text());
}

// The report, or the line that stands for it. The page is built only
// while Ranges shows (a count never ends on another screen: leaving
// stops it first).
void show_outcome(MainWindow& w) {
    const RangeRun& run = g_ranges.run;
    if (run.job.failure != RangeFailure::none) log("ranges: the count ran out of memory");
    if (!range_has_result(run)) {
        set_ranges_text(w, range_outcome_text(run));
    } else if (w.screen == Screen::ranges) {
        range_result_page(result_page(), run);
    } else {
        set_ranges_text(w, range_result_text(run));
    }
}

// After a stop from the window: the end message the thread may already
// have posted is dropped (the stop has shown the outcome).
void drop_pending_end(MainWindow& w) {
    MSG pending;
    while (PeekMessageW(&pending, w.hwnd, MSG_RANGE_DONE, MSG_RANGE_DONE, PM_REMOVE)) {
    }
}

// Count Primes and Save List... both read Cancel's part while a count runs.
bool cancel_running_count(MainWindow& w) {
    if (!w.busy.count) return false;
    range_cancel(g_ranges.run);
    return true;
}

}  // namespace

// ---- Create and lay out -------------------------------------------------------------

void create_ranges_screen(MainWindow& w) {
    RangesScreen& r = g_ranges;
    r.title = make_static(w, text(TEXT_RANGES_TITLE), SS_CENTERIMAGE);
    r.from_label = make_static(w, text(TEXT_RANGES_FROM_LABEL), SS_CENTERIMAGE);
    r.from = make_control(w, WC_EDITW, u"1", WS_TABSTOP | ES_AUTOHSCROLL, ID_RANGE_FROM, WS_EX_CLIENTEDGE);
    r.to_label = make_static(w, text(TEXT_RANGES_TO_LABEL), SS_CENTERIMAGE);
    r.to =
        make_control(w, WC_EDITW, u"1,000,000", WS_TABSTOP | ES_AUTOHSCROLL, ID_RANGE_TO, WS_EX_CLIENTEDGE);
    SendMessageW(r.from, EM_SETLIMITTEXT, RANGE_BOX_LIMIT, 0);
    SendMessageW(r.to, EM_SETLIMITTEXT, RANGE_BOX_LIMIT, 0);
    subclass_dialog_keys(r.from);
    subclass_dialog_keys(r.to);
    r.count = make_button(w, TEXT_COUNT_PRIMES_BUTTON, ID_COUNT_PRIMES);
    r.save_list = make_button(w, TEXT_SAVE_LIST_BUTTON, ID_SAVE_LIST);
    r.back = make_button(w, TEXT_BACK_BUTTON, ID_RANGES_BACK);
}

void ranges_screen_fonts(MainWindow& w) {
    const RangesScreen& r = g_ranges;
    for (HWND control : {r.from_label, r.from, r.to_label, r.to, r.count, r.save_list, r.back})
        set_control_font(control, w.fonts.interface_font.get());
    set_control_font(r.title, w.fonts.title.get());
}

void lay_out_ranges_screen(MainWindow&, const MainLayout& layout, ControlPlacer& placer) {
    const RangesScreen& r = g_ranges;
    placer.place(r.title, layout.ranges.title);
    placer.place(r.from_label, layout.ranges.from_label);
    placer.place(r.from, layout.ranges.from_box);
    placer.place(r.to_label, layout.ranges.to_label);
    placer.place(r.to, layout.ranges.to_box);
    placer.place(r.count, layout.ranges.count);
    placer.place(r.save_list, layout.ranges.save_list);
    placer.place(r.back, layout.ranges.back);
}

// ---- Settings -----------------------------------------------------------------------

// An empty saved box keeps the default.
void apply_ranges_settings(MainWindow&, Settings& s) {
    if (const auto from = s.get_text(u"RangeFrom"); from && !from->empty())
        set_window_text(g_ranges.from, *from);
    if (const auto to = s.get_text(u"RangeTo"); to && !to->empty()) set_window_text(g_ranges.to, *to);
}

void store_ranges_settings(MainWindow&, Settings& s) {
    s.set_text(u"RangeFrom", window_text(g_ranges.from));
    s.set_text(u"RangeTo", window_text(g_ranges.to));
}

// ---- Busy state ---------------------------------------------------------------------

void set_count_busy(MainWindow& w, bool on) {
    const RangesScreen& r = g_ranges;
    w.busy.count = on;
    enable_control(r.from, !on);
    enable_control(r.to, !on);
    enable_control(r.save_list, !on);
    set_window_text(r.count, text(on ? TEXT_CANCEL_BUTTON : TEXT_COUNT_PRIMES_BUTTON));
    // The boxes are disabled while it runs: the focus waits on Cancel.
    if (w.screen == Screen::ranges) SetFocus(on ? r.count : r.from);
    update_menu_greying(w);
}

// ---- Handlers -----------------------------------------------------------------------

void ranges_on_menu(MainWindow& w, const Command&) {
    const BusyStates& busy = w.busy;
    if (!busy.speed_test && !busy.search && !busy.generation) switch_screen(w, Screen::ranges);
}

void ranges_on_back(MainWindow& w, const Command&) {
    switch_screen(w, Screen::find);
}

void ranges_on_count(MainWindow& w, const Command&) {
    if (cancel_running_count(w)) return;
    RangeBounds bounds;
    if (read_bounds(w, bounds)) start_count(w, bounds, u"");
}

void ranges_on_enter(MainWindow& w) {
    ranges_on_count(w, Command{});
}

void count_range_of(MainWindow& w, const std::u16string& from, const std::u16string& to) {
    set_window_text(g_ranges.from, from);
    set_window_text(g_ranges.to, to);
    ranges_on_count(w, Command{});
}

void ranges_on_save_list(MainWindow& w, const Command&) {
    if (cancel_running_count(w)) return;
    RangeBounds bounds;
    if (!read_bounds(w, bounds)) return;
    std::u16string path;
    if (!ask_list_path(w.hwnd, path)) return;
    const u64 width = bounds.width.len > 0 ? bounds.width.limb[0] : 0;
    if (!list_size_agreed(w.hwnd, width, bn_bit_length(bounds.to))) return;
    start_count(w, bounds, path);
}

void on_range_progress(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.count) return;  // a late message of a count that has ended
    set_ranges_text(w, range_progress_text(g_ranges.run));
}

void on_range_done(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.count) return;
    range_ended(g_ranges.run);
    set_count_busy(w, false);
    show_outcome(w);
}

bool ranges_escape_count(MainWindow& w) {
    return cancel_running_count(w);
}

void ranges_on_leave(MainWindow& w) {
    if (!w.busy.count) return;
    range_stop(g_ranges.run, -1);
    drop_pending_end(w);
    set_count_busy(w, false);
    show_outcome(w);
}

// ---- Close --------------------------------------------------------------------------

void close_ranges_screen(MainWindow&) {
    if (!range_stop(g_ranges.run, WORKER_WAIT_MS))
        log("close: the range thread did not stop within 5 s; abandoned");
}

// ---- Show ---------------------------------------------------------------------------

void show_ranges_screen(MainWindow&, bool shown) {
    const RangesScreen& r = g_ranges;
    for (HWND control : {r.title, r.from_label, r.from, r.to_label, r.to, r.count, r.save_list, r.back})
        show_control(control, shown);
    set_default_button(r.count, shown);
}

HWND ranges_screen_focus(const MainWindow&) {
    return g_ranges.from;
}
