// The demo tour's player: one call per tick of the tour timer plays the
// script a step at a time, types numbers into the Find box three characters
// a tick, waits for every result (background pair searches and factors
// included), pauses between steps, and in fixed mode with a transcript
// records each step's result. The window is reached only through DemoHost,
// so the player runs the same against a fake window and clock.
#pragma once
#include <string>

#include "app/logic/demo_script.h"

constexpr int DEMO_TICK_MS = 100;
constexpr int DEMO_FIXED_TICK_MS = 20;
constexpr int DEMO_FIRST_STEP_MS = 1500;    // outside fixed mode
constexpr int DEMO_AFTER_RESULT_MS = 3500;  // outside fixed mode
constexpr int DEMO_AFTER_TYPING_MS = 600;
constexpr int DEMO_TYPING_CHARS_PER_TICK = 3;
constexpr int DEMO_RESTART_MS = 4000;

// What the player asks of the main window.
class DemoHost {
public:
    virtual ~DemoHost() = default;
    // A search, speed test, generation or range count runs, or the pair
    // searches or factorisation of the last Find are still at work.
    virtual bool work_running() = 0;
    virtual void show_find() = 0;
    // The number box holds exactly this text, the caret at its end.
    virtual void set_number(const std::u16string& text) = 0;
    // Searches for the number in the box.
    virtual void search() = 0;
    virtual void count_range(const std::u16string& from, const std::u16string& to) = 0;
    // Selects the type list's entry type_index (-1 when the argument is no
    // number), puts size in the size box and presses Generate when it may.
    virtual void generate(int type_index, const std::u16string& size) = 0;
    // The plain text of the result area.
    virtual std::u16string result_text() = 0;
    // One line for the diagnostic log.
    virtual void log_line(const std::string& line) = 0;
};

struct DemoTour {
    bool fixed = false;   // -demo-fixed: no live steps, no pauses, numbers entered at once
    bool record = false;  // fixed mode with -out: keep a transcript
    int tick_ms = DEMO_TICK_MS;
    DemoScript script;
    std::string step_line;  // the step awaiting its result (empty when none)
    std::u16string typing;  // the number being typed, and how much of it shows
    std::size_t typed = 0;
    int pause_ms = 0;
    std::string transcript;  // UTF-8, CR LF line ends
    bool ended = false;
};

// A tour of the script text from its first line; the first step follows
// after DEMO_FIRST_STEP_MS, at once in fixed mode.
void demo_tour_start(DemoTour& tour, std::string_view script_text, bool fixed, bool record);
// One tick of the timer (tour.tick_ms apart). True while the tour goes on;
// false on the tick the script ran out (tour.ended is then set).
bool demo_tour_tick(DemoTour& tour, DemoHost& host);
// After the end outside fixed mode: the script again from its first line
// after DEMO_RESTART_MS, at DEMO_TICK_MS a tick; the transcript starts afresh.
void demo_tour_restart(DemoTour& tour);

// One transcript entry: "== <step line>" and the result's lines, each
// ending in CR LF, without the lines that carry timings or thread counts.
void append_transcript_entry(std::string& transcript, const std::string& step_line,
                             const std::u16string& result);
// A result line that the transcript leaves out (UTF-8).
bool transcript_drops_line(const std::string& line);
