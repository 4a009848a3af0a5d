// The demo tour's player. Each tick does one thing: types the next three
// characters, or waits while work runs, or takes the finished step's result
// (and outside fixed mode starts the pause after it), or counts the pause
// down, or plays the next step.
#include "app/logic/demo_tour.h"

#include <algorithm>

#include "i18n/utf.h"

namespace {

// Each of these marks a line that changes from run to run (times, rates,
// thread counts).
constexpr const char* TIMING_MARKS[] = {" s)",  " s,",   " s ",        " ms", " seconds",
                                        "Time", "time:", "per second", "/s",  "thread"};

// The number is still only partly shown; an empty typing string reads as not typing, so the tick
// moves on to other work.
bool typing(const DemoTour& tour) {
    return tour.typed < tour.typing.size();
}

// The next characters of the number; the search starts when it is whole.
void type_next(DemoTour& tour, DemoHost& host) {
    // Shows three more characters each tick, clamped to the end. Typing "1234567" shows 123, then
    // 123456, then 1234567, and on that third tick the search starts.
    tour.typed = std::min(tour.typed + DEMO_TYPING_CHARS_PER_TICK, tour.typing.size());
    host.set_number(tour.typing.substr(0, tour.typed));
    if (typing(tour)) return;
    tour.typing.clear();
    tour.typed = 0;
    host.search();
    tour.pause_ms = DEMO_AFTER_TYPING_MS;
}

void play_find(DemoTour& tour, DemoHost& host, const DemoStep& step) {
    host.show_find();
    const std::u16string number = utf8_to_utf16(step.first);
    // Fixed mode enters the number at once. So does an empty number: typing() is false for an
    // empty string, so typing it would never reach search().
    if (tour.fixed || number.empty()) {
        host.set_number(number);
        host.search();
        return;
    }
    host.set_number(u"");
    tour.typing = number;
    tour.typed = 0;
}

// False at the end of the script.
bool play_next_step(DemoTour& tour, DemoHost& host) {
    DemoStep step;
    if (!next_demo_step(tour.script, tour.fixed, step)) return false;
    host.log_line("demo: " + step.verb_text);
    switch (step.verb) {
        case DemoVerb::pause:
            // The pause in ms, counted down by tick_ms each tick; a missing or negative argument
            // gives no pause. Like back and unknown verbs, this returns before step_line is set,
            // so no result is awaited or recorded.
            tour.pause_ms = std::max(0, demo_integer(step.first, 0));
            return true;
        case DemoVerb::back:
            host.show_find();
            return true;
        case DemoVerb::find:
            play_find(tour, host, step);
            break;
        case DemoVerb::ranges:
            host.count_range(utf8_to_utf16(step.first), utf8_to_utf16(step.second));
            break;
        case DemoVerb::generate: {
            // The size argument is cut to DEMO_GENERATE_SIZE_MAX bytes. A type argument without
            // digits becomes -1, as DemoHost::generate expects.
            const std::string size = step.second.substr(0, DEMO_GENERATE_SIZE_MAX);
            host.generate(demo_integer(step.first, -1), utf8_to_utf16(size));
            break;
        }
        case DemoVerb::other:
            return true;
    }
    // A non-empty step_line makes the following ticks wait for the host's work and then take this
    // step's result.
    tour.step_line = step.line;
    return true;
}

}  // namespace

void demo_tour_start(DemoTour& tour, std::string_view script_text, bool fixed, bool record) {
    tour = DemoTour{};
    tour.fixed = fixed;
    // A transcript is kept only in fixed mode, whatever record says.
    tour.record = fixed && record;
    tour.tick_ms = fixed ? DEMO_FIXED_TICK_MS : DEMO_TICK_MS;
    tour.script = demo_script_from(script_text);
    tour.pause_ms = fixed ? 0 : DEMO_FIRST_STEP_MS;
}

bool demo_tour_tick(DemoTour& tour, DemoHost& host) {
    // Once ended, ticks do nothing until demo_tour_restart.
    if (tour.ended) return false;
    if (typing(tour)) {
        type_next(tour, host);
        return true;
    }
    // Typing is checked first; only after it does running work hold the tour.
    if (host.work_running()) return true;
    if (!tour.step_line.empty()) {
        if (tour.record) append_transcript_entry(tour.transcript, tour.step_line, host.result_text());
        tour.step_line.clear();
        if (!tour.fixed) {
            // Subtracting one tick counts this tick in the pause. At 100 ms a tick, 3400 leaves 34
            // countdown ticks, so the next step plays 3500 ms after the result was taken. In fixed
            // mode control falls through, and the next step may play on this same tick.
            tour.pause_ms = DEMO_AFTER_RESULT_MS - tour.tick_ms;
            return true;
        }
    }
    if (tour.pause_ms > 0) {
        // The countdown may go below zero; any value at or under zero lets the next tick play.
        tour.pause_ms -= tour.tick_ms;
        return true;
    }
    if (play_next_step(tour, host)) return true;
    tour.ended = true;
    return false;
}

// Keeps fixed and record as they were, but goes back to DEMO_TICK_MS a tick.
void demo_tour_restart(DemoTour& tour) {
    tour.script.next = 0;
    tour.step_line.clear();
    tour.typing.clear();
    tour.typed = 0;
    tour.transcript.clear();
    tour.tick_ms = DEMO_TICK_MS;
    tour.pause_ms = DEMO_RESTART_MS;
    tour.ended = false;
}

bool transcript_drops_line(const std::string& line) {
    for (const char* mark : TIMING_MARKS)
        if (line.find(mark) != std::string::npos) return true;
    // Besides the marks, a line ending in " s" is dropped, such as "Elapsed: 3 s". Matching is
    // case-sensitive, so lowercase "time" drops a line only in the form "time:".
    return line.size() >= 2 && line.compare(line.size() - 2, 2, " s") == 0;
}

void append_transcript_entry(std::string& transcript, const std::string& step_line,
                             const std::u16string& result) {
    transcript += "== " + step_line + "\r\n";
    const std::string text = utf16_to_utf8(result.c_str());
    std::size_t start = 0;
    // Splits at LF and drops a CR before it, so LF and CR LF results both become CR LF lines.
    // Empty lines inside are kept, and a final line break adds no empty line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!transcript_drops_line(line)) transcript += line + "\r\n";
        start = end + 1;
    }
}
