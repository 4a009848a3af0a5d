// Reading the program's command line.
//
// Whole-word switches are compared case-insensitively (--notes-test
// exactly); an argument that matches none is ignored, and a switch that
// needs a value but stands last is ignored (-keycard and -dumpmenus also end
// the scan there). The substring switches are then looked for in every
// argument except the values of the whole-word switches, so that a path such
// as C:\Tests\gpu-debug=yes\report.txt after -out cannot start another mode.
// A path longer than SWITCH_PATH_MAX is refused whole: cutting it would
// write to a different file.
#include "app/logic/command_line.h"

#include <climits>

namespace {

char16_t ascii_lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool same_ignoring_case(const std::u16string& argument, const char16_t* name) {
    std::size_t i = 0;
    for (; name[i] != 0; ++i)
        if (i >= argument.size() || ascii_lower(argument[i]) != name[i]) return false;
    return i == argument.size();
}

enum class Switch {
    none,
    demo,
    demo_fixed,
    presentation,
    exit_after_tour,
    hidden,
    selftest,
    out,
    lang,
    keycard,
    dumpmenus,
    notes_test
};

struct SwitchName {
    const char16_t* name;
    Switch id;
};

constexpr SwitchName WHOLE_SWITCHES[] = {
    {u"-demo", Switch::demo},
    {u"-demo-fixed", Switch::demo_fixed},
    {u"-presentation", Switch::presentation},
    {u"-exit", Switch::exit_after_tour},
    {u"-hidden", Switch::hidden},
    {u"-selftest", Switch::selftest},
    {u"-out", Switch::out},
    {u"-lang", Switch::lang},
    {u"-keycard", Switch::keycard},
    {u"-dumpmenus", Switch::dumpmenus},
};

Switch whole_switch(const std::u16string& argument) {
    if (argument == u"--notes-test") return Switch::notes_test;  // the one switch compared exactly
    for (const SwitchName& s : WHOLE_SWITCHES)
        if (same_ignoring_case(argument, s.name)) return s.id;
    return Switch::none;
}

bool takes_value(Switch s) {
    return s == Switch::out || s == Switch::lang || s == Switch::keycard || s == Switch::dumpmenus ||
           s == Switch::notes_test;
}

SwitchPath path_value(const std::u16string& value) {
    SwitchPath path;
    path.given = true;
    path.too_long = value.size() > SWITCH_PATH_MAX;
    if (!path.too_long) path.path = value;
    return path;
}

void apply_flag(CommandLine& line, Switch s) {
    switch (s) {
        case Switch::demo:
            line.demo = true;
            break;
        case Switch::demo_fixed:
            line.demo = line.fixed_demo = true;
            break;
        case Switch::presentation:
            line.demo = line.presentation = true;
            break;
        case Switch::exit_after_tour:
            line.exit_after_tour = true;
            break;
        case Switch::hidden:
            line.start_hidden = true;
            break;
        case Switch::selftest:
            line.selftest = true;
            break;
        default:
            break;
    }
}

void apply_value(CommandLine& line, Switch s, const std::u16string& value) {
    switch (s) {
        case Switch::out:
            line.out = path_value(value);
            break;
        case Switch::lang:
            line.lang_given = true;
            line.lang = value;
            break;
        case Switch::keycard:
        case Switch::dumpmenus:
            line.export_mode = s == Switch::keycard ? ExportMode::key_card : ExportMode::menu_dump;
            line.export_path = path_value(value);
            break;
        case Switch::notes_test:
            line.notes_test = path_value(value);
            break;
        default:
            break;
    }
}

// ---- Numbers after "/bench", read as "%*ls %d %d %d %d %d %i" would ----------

bool is_space(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

int digit_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 99;
}

// One number at text[pos]: decimal, or with any_base also 0x hex and 0 octal.
// Values beyond the range of long long saturate.
bool scan_number(const std::u16string& text, std::size_t& pos, bool any_base, long long& out) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) negative = text[pos++] == u'-';
    int base = 10;
    if (any_base && pos < text.size() && text[pos] == u'0') {
        base = 8;
        if (pos + 2 < text.size() && (text[pos + 1] == u'x' || text[pos + 1] == u'X') &&
            digit_value(text[pos + 2]) < 16) {
            base = 16;
            pos += 2;
        }
    }
    const std::size_t first = pos;
    unsigned long long magnitude = 0;
    bool overflow = false;
    while (pos < text.size() && digit_value(text[pos]) < base) {
        const unsigned long long next = magnitude * base + digit_value(text[pos++]);
        if (next / base != magnitude || next > static_cast<unsigned long long>(LLONG_MAX)) overflow = true;
        magnitude = next;
    }
    if (pos == first) return false;
    if (overflow) magnitude = static_cast<unsigned long long>(LLONG_MAX);
    out = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

BenchArguments scan_bench_arguments(const std::u16string& text) {
    BenchArguments args;
    std::size_t pos = 0;
    while (pos < text.size() && !is_space(text[pos])) ++pos;  // "/bench" and whatever is glued to it
    while (args.count < BENCH_ARGUMENTS_MAX &&
           scan_number(text, pos, args.count == BENCH_ARGUMENTS_MAX - 1, args.value[args.count]))
        ++args.count;
    return args;
}

// ---- Substring switches ----------------------------------------------------------

void find_substring_switches(CommandLine& line, const std::vector<std::u16string>& arguments,
                             const std::vector<bool>& is_value) {
    bool gpu_seen = false;
    bool bench_seen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (is_value[i]) continue;
        const std::u16string& arg = arguments[i];
        if (arg.find(u"debug=yes") != std::u16string::npos) line.debug = true;
        if (arg.find(u"crashtest=yes") != std::u16string::npos) line.crash_test = true;
        if (arg.find(u"/oclcpu") != std::u16string::npos) line.opencl_cpu = true;
        const std::size_t gpu = arg.find(u"/gpu");
        if (!gpu_seen && gpu != std::u16string::npos) {
            gpu_seen = line.gpu = true;
            const std::size_t after = gpu + 4;
            line.gpu_index =
                after < arg.size() && arg[after] >= u'0' && arg[after] <= u'9' ? arg[after] - u'0' : 0;
        }
        const std::size_t bench = arg.find(u"/bench");
        if (!bench_seen && bench != std::u16string::npos) {
            bench_seen = line.bench = true;
            // The numbers follow in this argument or the next ones, as on the raw command line.
            std::u16string rest = arg.substr(bench);
            for (std::size_t j = i + 1; j < arguments.size(); ++j) rest += u' ' + arguments[j];
            line.bench_arguments = scan_bench_arguments(rest);
        }
    }
}

void add_problem(std::vector<std::string>& problems, const char* name, const SwitchPath& path) {
    if (path.given && path.too_long)
        problems.push_back(std::string(name) + ": the path is longer than " +
                           std::to_string(SWITCH_PATH_MAX) + " characters and was not used");
}

}  // namespace

CommandLine read_command_line(const std::vector<std::u16string>& arguments) {
    CommandLine line;
    std::vector<bool> is_value(arguments.size(), false);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Switch s = whole_switch(arguments[i]);
        if (!takes_value(s)) {
            apply_flag(line, s);
            continue;
        }
        if (i + 1 >= arguments.size()) break;  // a value switch standing last is ignored
        is_value[i + 1] = true;
        apply_value(line, s, arguments[++i]);
    }
    find_substring_switches(line, arguments, is_value);
    return line;
}

std::vector<std::string> command_line_problems(const CommandLine& line) {
    std::vector<std::string> problems;
    add_problem(problems, "-out", line.out);
    add_problem(problems, line.export_mode == ExportMode::key_card ? "-keycard" : "-dumpmenus",
                line.export_path);
    add_problem(problems, "--notes-test", line.notes_test);
    return problems;
}
