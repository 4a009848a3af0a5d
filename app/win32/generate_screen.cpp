// The Generate screen: its title, the type list (RSA key primes chosen at
// creation), the size box with its usual sizes (2048 chosen), the "bits"
// label, Generate and Back, the generation busy state, and the Generate run
// whose running texts and report follow the generator thread. The run does
// the work and the report builds the texts and the page; this file only
// starts, cancels and shows them.
#include "app/win32/generate_screen.h"

#include "app/logic/generate_size.h"
#include "app/logic/settings.h"
#include "app/win32/controls.h"
#include "app/win32/find_screen.h"
#include "app/win32/main_layout_win.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_choices.h"
#include "app/win32/routes.h"
#include "app/win32/screen_switch.h"
#include "generation/gen_report.h"
#include "generation/generation_run.h"
#include "i18n/text.h"
#include "i18n/wide.h"
#include "support/log.h"

namespace {

constexpr int GENERATE_TYPES = 4, GENERATE_TYPE_RSA = 1;
const char16_t* const GENERATE_SIZES[] = {u"16", u"32", u"64", u"512", u"1024", u"2048", u"3072", u"4096"};
constexpr int GENERATE_SIZE_2048 = 5;
constexpr int DROP_DOWN_HEIGHT = 240;  // how far a combo box's list opens
constexpr int TYPE_LIST_DROPPED_WIDTH = 250;
constexpr int SIZE_ITEM_CHARS = 32;
constexpr int WORKER_WAIT_MS = 5000;  // at close, for the generator thread
// Progress arrives after every fourth window of thread 0; a redraw for each
// on a fast machine would crowd the window's queue, as in the search.
constexpr double PROGRESS_TEXT_INTERVAL_S = 0.1;

struct GenerateScreen {
    HWND title = nullptr, type = nullptr, size = nullptr, bits_label = nullptr, generate = nullptr,
         back = nullptr;
    GenerationRun run;             // the last generation
    bool go_back = false;          // Stop and Go Back: return to Find when the generation has stopped
    double progress_shown_at = 0;  // clock_seconds of the last progress text
    bool page_stale = false;       // a generation ended while another screen showed
};

GenerateScreen g_generate;  // the window thread's; a GenerationRun is large, so static storage

int type_index() {
    return static_cast<int>(SendMessageW(g_generate.type, CB_GETCURSEL, 0, 0));
}

// A message for the Generate screen, in its snapshot while another screen shows.
void set_generate_text(MainWindow& w, const std::u16string& text) {
    g_generate.page_stale = false;
    set_screen_text(w, Screen::generate, text);
}

// Enabled for a size the chosen type accepts, and while a generation runs (as Cancel).
void update_generate_button(MainWindow& w) {
    const std::u16string typed = window_text(g_generate.size);
    enable_control(g_generate.generate,
                   w.busy.generation || generate_size_accepted(type_index(), typed.data(), typed.size()));
}

void focus_generate_button(MainWindow& w) {
    if (w.screen == Screen::generate && IsWindowEnabled(g_generate.generate)) SetFocus(g_generate.generate);
}

// The report of the last generation; while another screen shows, Generate's
// snapshot gets the text and the page is built on return.
void show_generation_report(MainWindow& w) {
    const GenerationJob& job = g_generate.run.job;
    if (w.screen != Screen::generate) {
        set_screen_text(w, Screen::generate, gen_report_text(job));
        g_generate.page_stale = true;
        return;
    }
    gen_report_page(result_page(), job, false);
}

// Refused while any job that disables the Generate row runs, and for a size the type refuses.
void start_generation(MainWindow& w) {
    if (w.busy.generation || w.busy.speed_test || w.busy.search) return;
    const std::u16string typed = window_text(g_generate.size);
    const int bits = generate_size_from_text(typed.data(), typed.size());
    const int kind = gen_kind_from_index(type_index());
    if (!gen_size_valid(kind, bits)) return;
    switch_screen(w, Screen::generate);
    g_generate.go_back = false;
    GenerationSettings settings;
    settings.sink = MessageSink{w.hwnd, nullptr, nullptr};
    GenerationRun& run = g_generate.run;
    set_generation_busy(w, true);
    if (gen_start(run, bits, kind, settings) != GenStartOutcome::started) {
        log("generate: the generator thread could not be started");
        set_generation_busy(w, false);
        set_generate_text(w, text(TEXT_GENERATOR_THREAD_NOT_STARTED));
        return;
    }
    g_generate.progress_shown_at = clock_seconds();
    set_generate_text(w, gen_started_text(run.job));
}

void cancel_generation(MainWindow& w) {
    if (w.busy.generation) generation_cancel(g_generate.run);
}

}  // namespace

// ---- Create and lay out -------------------------------------------------------------

void create_generate_screen(MainWindow& w) {
    GenerateScreen& g = g_generate;
    g.title = make_static(w, text(TEXT_GENERATE_TITLE_AND_BUTTON), SS_CENTERIMAGE);
    g.type = make_control(w, WC_COMBOBOXW, u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, ID_GENERATE_TYPE);
    for (int id = TEXT_GENERATE_TYPE_GENERAL; id <= TEXT_GENERATE_TYPE_PROVEN; ++id)
        SendMessageW(g.type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(as_wide(text(id))));
    SendMessageW(g.type, CB_SETCURSEL, GENERATE_TYPE_RSA, 0);
    g.size = make_control(w, WC_COMBOBOXW, u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, ID_GENERATE_SIZE);
    for (const char16_t* size : GENERATE_SIZES)
        SendMessageW(g.size, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(as_wide(size)));
    SendMessageW(g.size, CB_SETCURSEL, GENERATE_SIZE_2048, 0);
    g.bits_label = make_static(w, text(TEXT_GENERATE_BITS_LABEL), SS_CENTERIMAGE);
    g.generate = make_button(w, TEXT_GENERATE_TITLE_AND_BUTTON, ID_GENERATE);
    g.back = make_button(w, TEXT_BACK_TO_FIND_BUTTON, ID_GENERATE_BACK);
}

void generate_screen_fonts(MainWindow& w) {
    const GenerateScreen& g = g_generate;
    for (HWND control : {g.type, g.size, g.bits_label, g.generate, g.back})
        set_control_font(control, w.fonts.interface_font.get());
    set_control_font(g.title, w.fonts.title.get());
}

void lay_out_generate_screen(MainWindow& w, const MainLayout& layout, ControlPlacer& placer) {
    const GenerateScreen& g = g_generate;
    const int drop = scale_px(DROP_DOWN_HEIGHT, w.dpi);
    placer.place(g.title, layout.generate.title);
    placer.place(g.type, layout.generate.type_list, drop);
    placer.place(g.size, layout.generate.size_box, drop);
    placer.place(g.bits_label, layout.generate.bits_label);
    placer.place(g.generate, layout.generate.generate);
    placer.place(g.back, layout.generate.back);
}

// The drop-down keeps its full width when the row is narrow.
void generate_screen_after_layout(MainWindow& w, const MainLayout&) {
    SendMessageW(g_generate.type, CB_SETDROPPEDWIDTH, scale_px(TYPE_LIST_DROPPED_WIDTH, w.dpi), 0);
}

// ---- Settings -----------------------------------------------------------------------

// A type the list does not offer is ignored and the default stays.
void apply_generate_settings(MainWindow& w, Settings& s) {
    const int type = s.get_int(u"GenType", GENERATE_TYPE_RSA);
    if (type >= 0 && type < GENERATE_TYPES) SendMessageW(g_generate.type, CB_SETCURSEL, type, 0);
    if (const auto bits = s.get_text(u"GenBits")) set_window_text(g_generate.size, *bits);
    update_generate_button(w);
}

void store_generate_settings(MainWindow&, Settings& s) {
    const LRESULT type = SendMessageW(g_generate.type, CB_GETCURSEL, 0, 0);
    s.set_int(u"GenType", type == CB_ERR ? GENERATE_TYPE_RSA : static_cast<int>(type));
    s.set_text(u"GenBits", window_text(g_generate.size));
}

// ---- Busy state ---------------------------------------------------------------------

void set_generation_busy(MainWindow& w, bool on) {
    const GenerateScreen& g = g_generate;
    w.busy.generation = on;
    enable_control(g.type, !on);
    enable_control(g.size, !on);
    set_window_text(g.generate, text(on ? TEXT_CANCEL_BUTTON : TEXT_GENERATE_TITLE_AND_BUTTON));
    set_window_text(g.back, text(on ? TEXT_STOP_AND_GO_BACK_BUTTON : TEXT_BACK_TO_FIND_BUTTON));
    update_generate_button(w);
    refresh_find_row(w);
    update_menu_greying(w);
}

// ---- Handlers -----------------------------------------------------------------------

void generate_on_menu(MainWindow& w, const Command&) {
    switch_screen(w, Screen::generate);
}

void generate_on_button(MainWindow& w, const Command&) {
    if (w.busy.generation)
        cancel_generation(w);
    else
        start_generation(w);
}

void generate_with(MainWindow& w, int type_index, const std::u16string& size) {
    switch_screen(w, Screen::generate);
    if (type_index < 0 || type_index >= GENERATE_TYPES) return;
    SendMessageW(g_generate.type, CB_SETCURSEL, static_cast<WPARAM>(type_index), 0);
    set_window_text(g_generate.size, size);
    update_generate_button(w);
    if (IsWindowEnabled(g_generate.generate) && !w.busy.generation) start_generation(w);
}

void generate_on_enter(MainWindow& w) {
    generate_on_button(w, Command{});
}

void generate_on_back(MainWindow& w, const Command&) {
    if (!w.busy.generation) {
        switch_screen(w, Screen::find);
        return;
    }
    g_generate.go_back = true;  // the end message returns to Find without a report
    cancel_generation(w);
}

void generate_on_type_changed(MainWindow& w, const Command&) {
    update_generate_button(w);
}

// A choice in the size list reaches the edit part only after this
// notification: copy it there first, so the button reads the chosen size.
void generate_on_size_changed(MainWindow& w, const Command& command) {
    if (command.code == CBN_SELCHANGE) {
        const LRESULT item = SendMessageW(g_generate.size, CB_GETCURSEL, 0, 0);
        wchar_t chosen[SIZE_ITEM_CHARS] = {};
        if (item != CB_ERR &&
            SendMessageW(g_generate.size, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0) < SIZE_ITEM_CHARS &&
            SendMessageW(g_generate.size, CB_GETLBTEXT, static_cast<WPARAM>(item),
                         reinterpret_cast<LPARAM>(chosen)) != CB_ERR)
            SetWindowTextW(g_generate.size, chosen);
    }
    update_generate_button(w);
}

bool generate_escape(MainWindow& w) {
    if (!w.busy.generation) return false;
    cancel_generation(w);
    return true;
}

void on_generate_progress(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.generation) return;  // a late message of a generation that has ended
    const double now = clock_seconds();
    if (now - g_generate.progress_shown_at < PROGRESS_TEXT_INTERVAL_S) return;
    g_generate.progress_shown_at = now;
    set_generate_text(w, gen_progress_text(g_generate.run.job));
}

void on_generate_done(MainWindow& w, const WorkerMessage&) {
    if (!w.busy.generation) return;
    GenerationRun& run = g_generate.run;
    const bool produced = generation_ended(run);
    set_generation_busy(w, false);
    if (g_generate.go_back) {
        g_generate.go_back = false;
        set_generate_text(w, u"");
        switch_screen(w, Screen::find);
        return;
    }
    focus_generate_button(w);
    if (!produced) {
        if (run.job.random_failed.load() != 0)
            log("generate: the random source failed; nothing was generated");
        if (run.job.certificate_failed != 0)
            log("generate: a certificate did not verify; no prime was shown");
        set_generate_text(w, gen_unfinished_text(run.job));
        return;
    }
    show_generation_report(w);
}

void generate_on_shown(MainWindow& w) {
    update_generate_button(w);
    if (!g_generate.page_stale) return;
    g_generate.page_stale = false;
    show_generation_report(w);
}

// ---- Close --------------------------------------------------------------------------

void close_generate_screen(MainWindow&) {
    if (!generation_stop(g_generate.run, WORKER_WAIT_MS))
        log("close: the generator thread did not stop within 5 s; abandoned");
}

// ---- Show ---------------------------------------------------------------------------

void show_generate_screen(MainWindow&, bool shown) {
    const GenerateScreen& g = g_generate;
    for (HWND control : {g.title, g.type, g.size, g.bits_label, g.generate, g.back})
        show_control(control, shown);
    set_default_button(g.generate, shown);
}

HWND generate_screen_focus(const MainWindow&) {
    return g_generate.generate;
}
