// The demo tour's script: UTF-8 text, one step a line, read a step at a
// time. Lines end in CR, LF or CR LF; empty lines and lines that begin with
// "#" are comments; a line longer than DEMO_LINE_MAX bytes is cut. A step
// is a verb and up to two arguments separated by blanks, optionally after
// "live " (a step whose answer is random, played only outside fixed mode).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t DEMO_LINE_MAX = 1599;         // bytes of a script line read
constexpr std::size_t DEMO_STEP_LINE_MAX = 199;     // bytes of the line kept for the log and transcript
constexpr std::size_t DEMO_VERB_MAX = 15;           // characters of the verb
constexpr std::size_t DEMO_ARGUMENT_MAX = 1399;     // characters of each argument
constexpr std::size_t DEMO_GENERATE_SIZE_MAX = 15;  // characters of generate's size argument

enum class DemoVerb { find, ranges, generate, back, pause, other };

struct DemoStep {
    DemoVerb verb = DemoVerb::other;
    bool live = false;      // the line began with "live "
    std::string line;       // the line without "live ", at most DEMO_STEP_LINE_MAX bytes
    std::string verb_text;  // as written, at most DEMO_VERB_MAX characters
    std::string first;      // the arguments, at most DEMO_ARGUMENT_MAX characters each
    std::string second;
};

// The script as the player owns it: its text (ending at the first NUL, a
// leading byte-order mark dropped) and the position of the next line.
struct DemoScript {
    std::string text;
    std::size_t next = 0;
};

DemoScript demo_script_from(std::string_view data);

// The next step from script.next on, skipping comments and, in fixed mode,
// live steps. False at the end of the script.
bool next_demo_step(DemoScript& script, bool fixed, DemoStep& step);

// One line that is not a comment, "live " already removed.
DemoStep parse_demo_line(std::string_view line);

// A step's integer argument read as its leading decimal digits (with an
// optional sign), clamped to the range of int; `none` when it has no digit.
int demo_integer(std::string_view text, int none);
