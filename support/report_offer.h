// Which crash or hang report the next start offers: the newest report in
// the crash folder that is newer than the one named in "seen.txt", which
// remembers the last report offered, so each is offered once.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t SEEN_TEXT_MAX = 63;
constexpr std::size_t OFFERED_REPORT_MAX = 65535;  // bytes: a longer report is not offered

// Whether the report name is newer than the other name: by the 15-character
// UTC stamp in the names ("20261206-085200"), then by the number suffix
// after it (none before -1, -1 before -2), then by the whole name. A name
// without a stamp is never newer; any name with one is newer than a name
// without (an empty seen name included).
bool report_name_newer(std::string_view name, std::string_view than);

// Among the file names of the crash folder, the newest "crash-*.txt" or
// "hang-*.txt" newer than seen; empty when there is none.
std::string newest_report_name(const std::vector<std::string>& names, std::string_view seen);

// The name in "seen.txt" (up to 63 bytes, line ends after it removed);
// empty when missing or unreadable.
std::string read_seen_report(const std::string& crash_folder);
void mark_report_seen(const std::string& crash_folder, const std::string& name);

struct OfferedReport {
    std::string name;  // the file name, "crash-20261206-085200.txt"
    std::string path;
    std::string text;
    bool hang = false;  // a "hang-" report: the program stopped responding
};

// The report to offer now, read whole; none when there is nothing new. A
// new report that can never be shown (empty, or 65,536 bytes or more) is
// marked seen at once; the one returned is marked seen by the caller once
// it was offered.
std::optional<OfferedReport> report_to_offer(const std::string& crash_folder);
