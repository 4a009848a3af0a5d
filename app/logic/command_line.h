// The program's command line: the whole-word switches (-demo, -lang CODE,
// -keycard PATH ...) and the switches found as substrings ("debug=yes",
// "/gpu3", "/bench 5 1 ..."), read from the arguments the platform's
// splitter gives (argument 0, the program path, is not among them).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The longest path a switch accepts, in UTF-16 units; a longer one is
// refused rather than cut to a different path.
constexpr std::size_t SWITCH_PATH_MAX = 259;
constexpr int BENCH_ARGUMENTS_MAX = 6;

enum class ExportMode { none = 0, key_card = 1, menu_dump = 2 };

// A path given after a switch. `given` with `too_long` means the switch was
// there but its path was refused: the mode must not write anywhere.
struct SwitchPath {
    bool given = false;
    bool too_long = false;
    std::u16string path;  // empty when refused
};

// The numbers after "/bench" as given (missing ones keep their defaults,
// which belong to the headless benchmark).
struct BenchArguments {
    int count = 0;  // how many numbers were read
    long long value[BENCH_ARGUMENTS_MAX] = {};
};

struct CommandLine {
    bool demo = false;             // -demo, -demo-fixed or -presentation
    bool fixed_demo = false;       // -demo-fixed
    bool presentation = false;     // -presentation
    bool exit_after_tour = false;  // -exit
    bool start_hidden = false;     // -hidden
    bool selftest = false;         // -selftest
    SwitchPath out;                // -out PATH
    bool lang_given = false;
    std::u16string lang;  // -lang CODE
    ExportMode export_mode = ExportMode::none;
    SwitchPath export_path;  // -keycard PATH / -dumpmenus PATH
    SwitchPath notes_test;   // --notes-test PATH

    // Substring switches, looked for only in arguments that are not the
    // value of another switch.
    bool debug = false;       // "debug=yes"
    bool crash_test = false;  // "crashtest=yes"
    bool opencl_cpu = false;  // "/oclcpu"
    bool gpu = false;         // "/gpu", optionally followed by a digit
    int gpu_index = 0;
    bool bench = false;  // "/bench"
    BenchArguments bench_arguments;
};

// Reads the arguments after the program path.
CommandLine read_command_line(const std::vector<std::u16string>& arguments);

// Each refused path, one line per switch ("-out: the path is longer than
// 259 characters and was not used"), for the log and the console; empty
// when nothing was refused.
std::vector<std::string> command_line_problems(const CommandLine& line);
