// The demo tour's window side: the player (app/logic/demo_tour) reaches the
// Find, Ranges and Generate screens through WindowDemoHost, and each tick
// of timer 77 is one call of the player. end_demo_tour is the one place the
// tour ends: the transcript, its log lines, and what -exit, fixed mode and
// -demo do next.
#include "app/win32/demo_player.h"

#include <string>
#include <string_view>

#include "app/logic/demo_tour.h"
#include "app/logic/exit_codes.h"
#include "app/win32/app_state.h"
#include "app/win32/find_screen.h"
#include "app/win32/generate_screen.h"
#include "app/win32/main_window.h"
#include "app/win32/ranges_screen.h"
#include "app/win32/result_area.h"
#include "app/win32/screen_switch.h"
#include "i18n/utf.h"
#include "support/file_save.h"
#include "support/log.h"

namespace {

constexpr int DEMO_SCRIPT_RESOURCE = 4;

DemoTour g_tour;  // the window thread's

class WindowDemoHost : public DemoHost {
public:
    explicit WindowDemoHost(MainWindow& w) : w_(w) {}

    bool work_running() override {
        const BusyStates& b = w_.busy;
        return b.search || b.speed_test || b.generation || b.count || find_followers_busy(w_);
    }
    void show_find() override { switch_screen(w_, Screen::find); }
    void set_number(const std::u16string& text) override { set_find_number(w_, text); }
    void search() override { search_find_number(w_); }
    void count_range(const std::u16string& from, const std::u16string& to) override {
        switch_screen(w_, Screen::ranges);
        count_range_of(w_, from, to);
    }
    void generate(int type_index, const std::u16string& size) override {
        generate_with(w_, type_index, size);
    }
    std::u16string result_text() override { return plain_text(w_); }
    void log_line(const std::string& line) override { log("%s", line.c_str()); }

private:
    MainWindow& w_;
};

// The script built into the program; empty when it is missing.
std::string_view built_in_script() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(DEMO_SCRIPT_RESOURCE), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return std::string_view(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

// -out: the transcript, written once (an empty file when nothing was
// recorded). A transcript that cannot be written makes the run end with a
// failure code rather than pass for a good one.
void write_transcript(const CommandLine& line) {
    if (!line.out.given) return;
    const std::string path = utf16_to_utf8(line.out.path.c_str());
    const bool written = !line.out.too_long && !path.empty() &&
                         save_file(path, g_tour.transcript.data(), g_tour.transcript.size());
    if (written) return;
    log("demo: -out could not be written");
    g_app.exit_code = EXIT_DEMO_TRANSCRIPT_UNWRITTEN;
}

// The end of the tour, the only place it ends.
void end_demo_tour(MainWindow& w) {
    KillTimer(w.hwnd, DEMO_TIMER_ID);
    const CommandLine& line = g_app.command_line;
    write_transcript(line);
    log("demo: the tour ended");
    if (line.exit_after_tour) {
        PostMessageW(w.hwnd, WM_CLOSE, 0, 0);
        return;
    }
    if (line.fixed_demo) return;
    demo_tour_restart(g_tour);
    SetTimer(w.hwnd, DEMO_TIMER_ID, static_cast<UINT>(g_tour.tick_ms), nullptr);
}

}  // namespace

void start_demo_tour(MainWindow& w) {
    const CommandLine& line = g_app.command_line;
    if (!line.demo) return;
    const std::string_view script = built_in_script();
    demo_tour_start(g_tour, script, line.fixed_demo, line.out.given);
    if (g_tour.script.text.empty()) {
        log("demo: no tour script; demo mode without a tour");
        return;
    }
    SetTimer(w.hwnd, DEMO_TIMER_ID, static_cast<UINT>(g_tour.tick_ms), nullptr);
}

void demo_on_timer(MainWindow& w) {
    WindowDemoHost host(w);
    if (!demo_tour_tick(g_tour, host)) end_demo_tour(w);
}
