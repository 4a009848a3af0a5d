// The tables of switches and commands whose features are not built yet,
// and what each says instead of running.
#include "app/logic/not_in_this_version.h"

#include <array>

#include "app/logic/exit_codes.h"
#include "app/logic/menu_commands.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

enum class StartSwitch { bench, self_test, opencl_cpu, gpu };

struct SwitchNotBuilt {
    StartSwitch what;
    const char* name;     // as typed on the command line
    const char* feature;  // English, for the console and the log
    // The mode ends the process before the window: with this exit code,
    // its own code for "not done".
    bool windowless;
    int exit_code;
};

// clang-format off
constexpr SwitchNotBuilt SWITCHES_NOT_BUILT[] = {
    {StartSwitch::bench, "/bench", "the headless benchmark", true, EXIT_BENCH_RUN_FAILED},
    {StartSwitch::self_test, "-selftest", "the self-test", true, EXIT_SELFTEST_FAILED},
    {StartSwitch::opencl_cpu, "/oclcpu", "the graphics card", false, 0},
    {StartSwitch::gpu, "/gpu", "the graphics card", false, 0},
};

// Every command whose item leads to a screen now runs.
constexpr std::array<CommandNotBuilt, 0> COMMANDS_NOT_BUILT{};
// clang-format on

bool given(const CommandLine& line, StartSwitch what) {
    switch (what) {
        case StartSwitch::bench:
            return line.bench;
        case StartSwitch::self_test:
            return line.selftest;
        case StartSwitch::opencl_cpu:
            return line.opencl_cpu;
        case StartSwitch::gpu:
            return line.gpu;
    }
    return false;
}

// The row of a windowless mode whose feature is not built, or null.
const SwitchNotBuilt* windowless_row(WindowlessMode mode) {
    StartSwitch what;
    switch (mode) {
        case WindowlessMode::bench:
            what = StartSwitch::bench;
            break;
        case WindowlessMode::self_test:
            what = StartSwitch::self_test;
            break;
        default:
            return nullptr;
    }
    for (const SwitchNotBuilt& row : SWITCHES_NOT_BUILT)
        if (row.what == what && row.windowless) return &row;
    return nullptr;
}

// The mode's exit code when it cannot run; a self-test report that -out
// asked for is not written, which the self-test's codes rank first.
int exit_code_of(const SwitchNotBuilt& row, const CommandLine& line) {
    if (row.what == StartSwitch::self_test) return selftest_exit_code(1, line.out.given, false);
    return row.exit_code;
}

}  // namespace

WindowlessMode first_windowless_mode(const CommandLine& line) {
    if (line.crash_test) return WindowlessMode::crash_test;
    if (line.notes_test.given) return WindowlessMode::notes_test;
    if (line.bench) return WindowlessMode::bench;
    if (line.export_mode == ExportMode::key_card) return WindowlessMode::key_card;
    if (line.export_mode == ExportMode::menu_dump) return WindowlessMode::menu_dump;
    if (line.selftest) return WindowlessMode::self_test;
    return WindowlessMode::none;
}

NotInThisVersion not_in_this_version(const CommandLine& line) {
    NotInThisVersion result;
    const SwitchNotBuilt* ending = windowless_row(first_windowless_mode(line));
    if (ending != nullptr) {
        result.ends_process = true;
        result.exit_code = exit_code_of(*ending, line);
    }
    for (const SwitchNotBuilt& row : SWITCHES_NOT_BUILT) {
        if (!given(line, row.what)) continue;
        std::string message = std::string(row.name) + ": " + row.feature + " is not in this version";
        if (&row == ending) message += " (exit code " + std::to_string(result.exit_code) + ")";
        result.lines.push_back(message);
        if (row.windowless || result.ends_process) continue;
        if (!result.window_note.empty()) result.window_note += u"\r\n";
        result.window_note += format_text(text(TEXT_CARD_SWITCH_NOT_USED), {row.name});
    }
    return result;
}

const CommandNotBuilt* command_not_built(int command) {
    for (const CommandNotBuilt& row : COMMANDS_NOT_BUILT)
        if (row.command == command) return &row;
    return nullptr;
}
