// The Benchmark screen: its title and buttons, the speed test's start, its
// progress and method messages, its stop (Cancel Speed Test, Esc, Stop and
// Go Back, leaving the window) and its end. The run itself is the speed run
// of speed_run/, which owns the job, the engine and the run thread; this
// file keeps the window's one run.
#include "app/win32/benchmark_screen.h"

#include <memory>

#include "app/logic/program_identity.h"
#include "app/win32/app_state.h"
#include "app/win32/commands.h"
#include "app/win32/controls.h"
#include "app/win32/find_screen.h"
#include "app/win32/main_layout_win.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_choices.h"
#include "app/win32/result_area.h"
#include "app/win32/routes.h"
#include "app/win32/screen_snapshot.h"
#include "app/win32/screen_switch.h"
#include "core/certainty.h"
#include "i18n/text.h"
#include "speed_history/history_record.h"
#include "speed_run/compare_page.h"
#include "speed_run/compare_report.h"
#include "speed_run/speed_page.h"
#include "speed_run/speed_report.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/method_choice.h"
#include "support/log.h"

namespace {

constexpr int WORKER_WAIT_MS = 5000;  // at close, for the run thread

struct BenchmarkScreen {
    HWND title = nullptr, run_speed_test = nullptr, compare_all = nullptr, back = nullptr;
    std::unique_ptr<SpeedRun> run;  // created on the first start; its pool lives with it
    bool go_back_when_stopped = false;
};

BenchmarkScreen g_benchmark;  // the window thread's

void set_benchmark_text(MainWindow& w, const std::u16string& text) {
    set_screen_text(w, Screen::benchmark, text);
}

void set_progress(MainWindow& w, int position) {
    SendMessageW(w.foot.progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// The Threads choice; all processors when no valid choice is selected.
int chosen_threads(const MainWindow& w) {
    const std::vector<ThreadChoice> choices =
        thread_choices(w.machine.logical_threads, w.machine.physical_cores);
    const int position = w.choices.thread_choice;
    if (position < 0 || position >= static_cast<int>(choices.size())) return 0;
    return choices[static_cast<std::size_t>(position)].threads;
}

SpeedTextContext text_context() {
    SpeedTextContext context;
    context.program = PRODUCT_NAME_16;
    context.version = PRODUCT_VERSION_16;
    context.maximum_certainty = CertaintyMode.load() == CERTAINTY_MAXIMUM;
    return context;
}

// The running view: the page (with its plain text for Copy Result) while
// Benchmark shows, else the plain text it gets back when it shows again.
void show_running(MainWindow& w, const SpeedRun& run, int method) {
    const std::u16string plain =
        run.compare_all ? compare_text(run, method, text_context()) : speed_running_text(run.job, method);
    if (w.screen != Screen::benchmark) {
        set_benchmark_text(w, plain);
        return;
    }
    if (run.compare_all)
        build_compare_page(result_page(), run, method, text_context());
    else
        build_speed_running_page(result_page(), run.job, text_context());
    result_page().show(plain.c_str(), true);
}

void stop_request(MainWindow& w) {
    speed_run_cancel(*g_benchmark.run);
    enable_control(w.foot.cancel_speed_test, false);
}

// method: the Method menu's choice, or SPEED_COMPARE_ALL.
void start_speed_test(MainWindow& w, int method) {
    BenchmarkScreen& b = g_benchmark;
    if (method >= 0 && !method_available(method)) {
        switch_screen(w, Screen::benchmark);
        set_benchmark_text(w, text(TEXT_SPEED_METHOD_NEEDS_CPU_FEATURE));
        return;
    }
    switch_screen(w, Screen::benchmark);
    b.go_back_when_stopped = false;
    if (!b.run) b.run = std::make_unique<SpeedRun>();
    SpeedRunSettings settings;
    settings.sink = MessageSink{w.hwnd, nullptr, nullptr};
    settings.threads = chosen_threads(w);
    settings.size = w.choices.bench_size;
    settings.method = method;
    set_progress(w, 0);
    set_speed_test_busy(w, true);
    if (speed_run_start(*b.run, settings)) {
        show_running(w, *b.run, b.run->list_count > 0 ? b.run->list[0] : b.run->job.shown_method);
        return;
    }
    log("speed test: the run thread could not be started");
    set_speed_test_busy(w, false);
    set_benchmark_text(w, text(TEXT_SPEED_THREAD_NOT_STARTED));
}

// After MSG_SPEED_DONE, or a stop that waited for the run thread.
void finish_speed_test(MainWindow& w) {
    BenchmarkScreen& b = g_benchmark;
    SpeedRun& run = *b.run;
    speed_run_ended(run);
    set_window_text(w.foot.cancel_speed_test, text(TEXT_CANCEL_SPEED_TEST_BUTTON));
    set_speed_test_busy(w, false);
    if (b.go_back_when_stopped) {
        b.go_back_when_stopped = false;
        set_progress(w, 0);
        switch_screen(w, Screen::find);
        return;
    }
    const SpeedOutcome outcome = speed_outcome(run);
    if (outcome == SpeedOutcome::engine_failed) log("speed test: the workers or the arrays could not be had");
    if (outcome != SpeedOutcome::result) {
        set_progress(w, 0);
        set_benchmark_text(w, speed_outcome_text(run));
        return;
    }
    set_progress(w, run.job.cancelled != 0 ? 0 : 1000);
    std::u16string shown =
        run.compare_all ? compare_text(run, -1, text_context()) : speed_single_text(run.job, text_context());
    std::u16string not_saved;
    // The demo keeps nothing: its data folder is a temporary one anyway.
    if (!g_app.command_line.demo)
        not_saved = history_not_saved_text(record_speed_history(run.job, PRODUCT_VERSION_16));
    if (!not_saved.empty()) shown += u"\r\n\r\n" + not_saved;
    if (w.screen == Screen::benchmark) {
        ResultPage& page = result_page();
        if (run.compare_all)
            build_compare_page(page, run, -1, text_context());
        else
            build_speed_final_page(page, run.job, text_context());
        if (!not_saved.empty()) page.add(PageKind::toned_note, TONE_BAD, not_saved.c_str());
        page.show(shown.c_str(), run.compare_all);
        return;
    }
    set_benchmark_text(w, shown);
}

// A stop from the window that cannot wait for the end message: the message
// the run thread may already have posted is dropped.
void drop_pending_end(MainWindow& w) {
    MSG pending;
    while (PeekMessageW(&pending, w.hwnd, MSG_SPEED_DONE, MSG_SPEED_DONE, PM_REMOVE)) {
    }
}

}  // namespace

// ---- Create and lay out -------------------------------------------------------------

void create_benchmark_screen(MainWindow& w) {
    BenchmarkScreen& b = g_benchmark;
    b.title = make_static(w, text(TEXT_BENCHMARK_TITLE), SS_CENTERIMAGE);
    b.run_speed_test = make_button(w, TEXT_RUN_SPEED_TEST_BUTTON, ID_RUN_SPEED_TEST, BS_PUSHBUTTON);
    b.compare_all = make_button(w, TEXT_COMPARE_ALL_BUTTON, ID_COMPARE_ALL, BS_PUSHBUTTON);
    b.back = make_button(w, TEXT_BACK_TO_FIND_BUTTON, ID_BENCHMARK_BACK);
}

void benchmark_screen_fonts(MainWindow& w) {
    const BenchmarkScreen& b = g_benchmark;
    for (HWND control : {b.run_speed_test, b.compare_all, b.back})
        set_control_font(control, w.fonts.interface_font.get());
    set_control_font(b.title, w.fonts.title.get());
}

void lay_out_benchmark_screen(MainWindow&, const MainLayout& layout, ControlPlacer& placer) {
    const BenchmarkScreen& b = g_benchmark;
    placer.place(b.title, layout.benchmark.title);
    placer.place(b.run_speed_test, layout.benchmark.run);
    placer.place(b.compare_all, layout.benchmark.compare_all);
    placer.place(b.back, layout.benchmark.back);
}

// ---- Busy state ---------------------------------------------------------------------

void set_speed_test_busy(MainWindow& w, bool on) {
    const BenchmarkScreen& b = g_benchmark;
    w.busy.speed_test = on;
    enable_control(b.run_speed_test, !on);
    enable_control(b.compare_all, !on);
    set_window_text(b.back, text(on ? TEXT_STOP_AND_GO_BACK_BUTTON : TEXT_BACK_TO_FIND_BUTTON));
    show_speed_test_foot(w, on);
    refresh_find_row(w);
    if (on)
        SetFocus(w.foot.cancel_speed_test);
    else if (w.screen == Screen::benchmark)
        SetFocus(b.run_speed_test);
    else
        focus_number_box(w);
    update_menu_greying(w);
}

// ---- Handlers -----------------------------------------------------------------------

// Run Speed Test (button, menu, F5, Enter on Benchmark): while a test runs
// it is the stop request; while another job runs it does nothing.
void benchmark_on_run_speed_test(MainWindow& w, const Command&) {
    const BusyStates& busy = w.busy;
    if (busy.speed_test) {
        stop_request(w);
        return;
    }
    if (busy.search || busy.generation || busy.count) return;
    start_speed_test(w, w.choices.method);
}

// Compare All Methods (button, menu, Shift+F5): every method in turn; while
// a test runs it does nothing (Run Speed Test and Cancel stop it).
void benchmark_on_compare_all(MainWindow& w, const Command&) {
    const BusyStates& busy = w.busy;
    if (busy.speed_test || busy.search || busy.generation || busy.count) return;
    start_speed_test(w, SPEED_COMPARE_ALL);
}

void benchmark_on_enter(MainWindow& w) {
    benchmark_on_run_speed_test(w, Command{});
}

void benchmark_on_cancel(MainWindow& w, const Command&) {
    if (w.busy.speed_test) stop_request(w);
}

// Back, or "Stop and Go Back" while a test runs: the stop, then Find when it ends.
void benchmark_on_back(MainWindow& w, const Command&) {
    if (w.busy.speed_test) {
        g_benchmark.go_back_when_stopped = true;
        stop_request(w);
        return;
    }
    switch_screen(w, Screen::find);
}

bool benchmark_escape(MainWindow& w) {
    if (!w.busy.speed_test) return false;
    stop_request(w);
    return true;
}

void on_speed_progress(MainWindow& w, const WorkerMessage& message) {
    if (!w.busy.speed_test) return;  // a late message of a test that has ended
    set_progress(w, static_cast<int>(message.word));
}

void on_speed_method(MainWindow& w, const WorkerMessage& message) {
    if (!w.busy.speed_test) return;
    show_running(w, *g_benchmark.run, static_cast<int>(message.word));
}

void on_speed_done(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.speed_test) return;
    finish_speed_test(w);
}

// ---- Close --------------------------------------------------------------------------

void close_benchmark_screen(MainWindow& w) {
    if (!g_benchmark.run) return;
    if (!speed_run_stop(*g_benchmark.run, WORKER_WAIT_MS)) {
        log("close: the speed-test thread did not stop within 5 s; abandoned");
        (void)g_benchmark.run.release();  // its threads may still read it
        return;
    }
    drop_pending_end(w);
    // The pool's threads end here, while the program still runs: joining
    // them from a destructor at the process's exit can wait for ever.
    g_benchmark.run.reset();
}

// ---- Show ---------------------------------------------------------------------------

void show_benchmark_screen(MainWindow&, bool shown) {
    const BenchmarkScreen& b = g_benchmark;
    for (HWND control : {b.title, b.run_speed_test, b.compare_all, b.back}) show_control(control, shown);
    set_default_button(b.run_speed_test, shown);
}

HWND benchmark_screen_focus(const MainWindow&) {
    return g_benchmark.run_speed_test;
}
