// The logging switch: "diagnostic-until.txt" in the log folder holds the
// UTC time until which logging stays on after each start; empty when the
// user turned logging off.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "support/utc_time.h"

constexpr std::int64_t LOGGING_PERIOD_SECONDS = 24 * 60 * 60;
constexpr std::size_t LOGGING_SWITCH_LINE_MAX = 63;

struct LoggingToggle {
    bool changed = false;  // false when the deadline could not be computed
    bool on = false;       // the state afterwards, for the menu's check mark
    int text_id = 0;       // the information box to show (0: none)
};

std::string logging_switch_path();  // empty while the log has no folder

// True when the switch file's first line is a valid deadline that has not
// passed and lies no further ahead than one logging period (and a little
// slack for clock corrections); any other text leaves logging off.
bool logging_switch_says_on(std::string_view switch_text, std::int64_t now_seconds);

// At start-up: set the log folder, turn logging on when the switch or the
// command line's "debug=yes" asks for it, and log the start.
void start_logging(const std::string& folder, const char* version, bool debug_switch, bool demo);

// Help > Troubleshooting > Diagnostic logging (24 hours).
LoggingToggle toggle_logging();
LoggingToggle toggle_logging_at(std::int64_t now_seconds);
