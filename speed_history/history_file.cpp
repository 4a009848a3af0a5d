// Writing and reading the speed-test history file.
#include "speed_history/history_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>

#include "i18n/utf.h"
#include "platform/user.h"
#include "speed_history/history_csv.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"
#include "support/file_save.h"

namespace {

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr const char16_t* COLUMN_NAMES[HISTORY_COLUMNS] = {
    u"Date",          u"Time",           u"Computer",          u"CPU",
    u"Cores",         u"Logical CPUs",   u"Threads used",      u"Primes",
    u"Method",        u"Seconds",        u"Primes per second", u"Check",
    u"Graphics card", u"Program version"};

std::u16string ascii(const char* text) {
    return utf8_to_utf16(text);
}

std::u16string printed(const char* format, double value) {
    char out[64];
    std::snprintf(out, sizeof out, format, value);
    return ascii(out);
}

std::u16string join(const std::u16string* fields, int count) {
    std::u16string line(HISTORY_LINE_CHARS, u'\0');
    for (int i = 0; i < count; ++i) {
        // Each field is built in its own buffer first, then joined.
        const std::u16string field = fields[i].substr(0, HISTORY_FIELD_CHARS - 1);
        csv_field(line.data(), line.size(), field.c_str(), i + 1 == count);
    }
    line.resize(std::char_traits<char16_t>::length(line.c_str()));
    return line + u"\r\n";
}

bool ends_a_line(const std::string& bytes) {
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

}  // namespace

HistoryMachine this_machine(const char16_t* version) {
    HistoryMachine machine;
    machine.computer = utf8_to_utf16(computer_name());
    machine.cpu = utf8_to_utf16(cpu_name());
    machine.cores = core_count();
    machine.logical = std::min(logical_thread_count(), 256);
    machine.version = version == nullptr ? u"" : version;
    return machine;
}

std::string history_path(const std::string& folder) {
    return folder + PATH_SEPARATOR + HISTORY_FILE_NAME;
}

std::u16string history_header() {
    std::u16string names[HISTORY_COLUMNS];
    for (int i = 0; i < HISTORY_COLUMNS; ++i) names[i] = COLUMN_NAMES[i];
    return join(names, HISTORY_COLUMNS);
}

std::u16string history_line(const SpeedTestJob& job, int method, const HistoryMachine& machine) {
    const LocalDateTime& t = job.started;
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", static_cast<unsigned>(t.year),
                  static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(t.hour),
                  static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second));
    const bool card = method == METHOD_GRAPHICS;
    const std::uint64_t primes = known_answer(job.size).target;
    const double seconds = job.seconds[method];
    const std::u16string fields[HISTORY_COLUMNS] = {
        ascii(date),
        ascii(time),
        machine.computer,
        machine.cpu,
        ascii(std::to_string(machine.cores).c_str()),
        ascii(std::to_string(machine.logical).c_str()),
        card ? u"GPU" : ascii(std::to_string(job.threads).c_str()),
        ascii(std::to_string(primes).c_str()),
        ascii(method_short_name(method)),
        printed("%.3f", seconds),
        printed("%.0f", seconds > 0 ? static_cast<double>(primes) / seconds : 0.0),
        job.passed[method] != 0 ? u"PASSED" : u"FAILED",
        card ? machine.graphics_card : u"",
        machine.version};
    return join(fields, HISTORY_COLUMNS);
}

HistorySave append_history(const std::string& path, const SpeedTestJob& job, const HistoryMachine& machine) {
    HistorySave save;
    std::u16string lines;
    int count = 0;
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) {
        if (job.ran[m] == 0 || !(job.seconds[m] > 0)) continue;
        lines += history_line(job, m, machine);
        ++count;
    }
    if (count == 0) return save;

    FileContents file = read_file(path, HISTORY_MAX_BYTES);
    std::string content;
    const bool only_mark = file.data == BYTE_ORDER_MARK;  // nothing after the mark: start with the header
    if (file.status == ReadStatus::ok && !file.data.empty() && !only_mark) {
        const HistoryText text = history_text_of(file.data);
        if (text.problem != HistoryProblem::none) {
            save.problem = text.problem;
            return save;
        }
        content = std::move(file.data);
        // A last line cut short (by another program) must not swallow the new one.
        if (!ends_a_line(content)) content += "\r\n";
    } else if (file.status == ReadStatus::ok || file.status == ReadStatus::missing) {
        content = BYTE_ORDER_MARK + utf16_to_utf8(history_header().c_str());
    } else {
        save.problem =
            file.status == ReadStatus::too_large ? HistoryProblem::too_large : HistoryProblem::unreadable;
        return save;
    }
    content += utf16_to_utf8(lines.c_str());
    if (!save_file(path, content.data(), content.size())) {
        save.problem = HistoryProblem::not_written;
        return save;
    }
    save.lines = count;
    return save;
}
