// What a switch or a key can ask for that is not in this version yet, so
// that nothing is refused silently. Each feature has one row in the tables
// of not_in_this_version.cpp; when the feature lands, its row goes and the
// mode runs instead.
//
// A windowless mode that is not built writes one line on the console and
// in the log and ends with its own failure exit code, without opening the window; a switch that only
// changes the window run is named in the window's start text; a command
// says so in the result area of its screen.
#pragma once
#include <string>
#include <vector>

#include "app/logic/command_line.h"

// The modes that end the process before the main window is used, in the
// order start-up reaches them; the first one given is the one that runs.
enum class WindowlessMode { none, crash_test, notes_test, bench, key_card, menu_dump, self_test };

WindowlessMode first_windowless_mode(const CommandLine& line);

struct NotInThisVersion {
    // One line per switch given whose feature is not built, in English, for
    // the console and the diagnostic log (the caller adds its prefix).
    std::vector<std::string> lines;
    // The first windowless mode given is not built: end with exit_code and
    // never open the window.
    bool ends_process = false;
    int exit_code = 0;
    // For a window run, the switches not used, in the current language
    // (one sentence a line); empty when there are none.
    std::u16string window_note;
};

NotInThisVersion not_in_this_version(const CommandLine& line);

// A menu command whose feature is not built, though its item leads to a
// screen: what the screen's result area says, and the log line. Null for a
// command that runs.
struct CommandNotBuilt {
    int command;
    int text_id;           // shown in the result area
    const char* log_line;  // English
};
const CommandNotBuilt* command_not_built(int command);
