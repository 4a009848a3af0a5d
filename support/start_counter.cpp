// The start-failure counter, kept with the atomic save so that a crash
// while it is written leaves the old number, never a damaged one.
#include "support/start_counter.h"

#include "platform/files.h"
#include "support/file_save.h"

namespace {

constexpr std::size_t START_FILE_MAX = 15;

std::string counter_path(const std::string& crash_folder) {
    return crash_folder + PATH_SEPARATOR + "startup.txt";
}

void write_count(const std::string& crash_folder, int count) {
    if (crash_folder.empty()) return;
    make_folder(crash_folder);
    const std::string text = std::to_string(count) + "\r\n";
    save_file(counter_path(crash_folder), text.data(), text.size());
}

}  // namespace

int parse_start_count(std::string_view text) {
    text = text.substr(0, START_FILE_MAX);
    int count = 0;
    std::size_t at = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        count = count * 10 + (text[at++] - '0');
        if (count > START_COUNT_LIMIT) return 0;
    }
    if (at == 0) return 0;
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n' || text[at] == ' ')) ++at;
    return at == text.size() ? count : 0;
}

int starting(const std::string& crash_folder) {
    if (crash_folder.empty()) return 0;
    const FileContents file = read_file(counter_path(crash_folder), START_FILE_MAX);
    const int count = file.status == ReadStatus::ok ? parse_start_count(file.data) : 0;
    write_count(crash_folder, count + 1);
    return count;
}

void start_finished(const std::string& crash_folder) {
    write_count(crash_folder, 0);
}
