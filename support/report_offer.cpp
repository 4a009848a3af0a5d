// The report offered at start. Names are compared by what they say (the
// stamp and the suffix) rather than by file times, which copying a folder
// changes.
#include "support/report_offer.h"

#include "platform/files.h"
#include "support/file_save.h"

namespace {

constexpr std::size_t STAMP_LENGTH = 15;  // "20261206-085200"
constexpr std::size_t SEEN_FILE_MAX = 4096;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool stamp_at(std::string_view name, std::size_t at) {
    if (at + STAMP_LENGTH > name.size()) return false;
    for (std::size_t i = 0; i < STAMP_LENGTH; ++i)
        if (i == 8 ? name[at + i] != '-' : !digit(name[at + i])) return false;
    return true;
}

struct NameOrder {
    bool stamped = false;
    std::string_view stamp;
    long suffix = 0;  // none: 0
};

NameOrder order_of(std::string_view name) {
    NameOrder order;
    for (std::size_t at = 0; at + STAMP_LENGTH <= name.size(); ++at) {
        if (!stamp_at(name, at)) continue;
        order.stamped = true;
        order.stamp = name.substr(at, STAMP_LENGTH);
        std::size_t next = at + STAMP_LENGTH;
        if (next < name.size() && name[next] == '-') {
            long suffix = 0;
            std::size_t digits = 0;
            for (++next; next < name.size() && digit(name[next]) && digits < 9; ++next, ++digits)
                suffix = suffix * 10 + (name[next] - '0');
            if (digits > 0) order.suffix = suffix;
        }
        break;
    }
    return order;
}

bool is_report_name(std::string_view name) {
    const bool kind = name.starts_with("crash-") || name.starts_with("hang-");
    return kind && name.ends_with(".txt");
}

std::string seen_path(const std::string& crash_folder) {
    return crash_folder + PATH_SEPARATOR + "seen.txt";
}

}  // namespace

bool report_name_newer(std::string_view name, std::string_view than) {
    const NameOrder a = order_of(name);
    if (!a.stamped) return false;
    const NameOrder b = order_of(than);
    if (!b.stamped) return true;
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.suffix != b.suffix) return a.suffix > b.suffix;
    return name > than;
}

std::string newest_report_name(const std::vector<std::string>& names, std::string_view seen) {
    std::string newest;
    for (const std::string& name : names) {
        if (!is_report_name(name) || !report_name_newer(name, seen)) continue;
        if (newest.empty() || report_name_newer(name, newest)) newest = name;
    }
    return newest;
}

std::string read_seen_report(const std::string& crash_folder) {
    const FileContents file = read_file(seen_path(crash_folder), SEEN_FILE_MAX);
    if (file.status != ReadStatus::ok) return std::string();
    std::string name = file.data.substr(0, SEEN_TEXT_MAX);
    while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
    return name;
}

void mark_report_seen(const std::string& crash_folder, const std::string& name) {
    save_file(seen_path(crash_folder), name.data(), name.size());
}

std::optional<OfferedReport> report_to_offer(const std::string& crash_folder) {
    if (crash_folder.empty()) return std::nullopt;
    const std::string name =
        newest_report_name(folder_file_names(crash_folder), read_seen_report(crash_folder));
    if (name.empty()) return std::nullopt;
    OfferedReport report;
    report.name = name;
    report.path = crash_folder + PATH_SEPARATOR + name;
    report.hang = name.starts_with("hang-");
    FileContents file = read_file(report.path, OFFERED_REPORT_MAX);
    if (file.status == ReadStatus::too_large || (file.status == ReadStatus::ok && file.data.empty())) {
        mark_report_seen(crash_folder, name);
        return std::nullopt;
    }
    if (file.status != ReadStatus::ok) return std::nullopt;
    report.text = std::move(file.data);
    return report;
}
