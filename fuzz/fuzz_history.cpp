// libFuzzer target for the speed-test history reader: any bytes either read
// as a damaged file (no text) or give records within the record's limits
// with a prime count and a time; and every record's fields, written again
// through csv_field, read back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "speed_history/history_csv.h"
#include "speed_history/history_file.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void require_round_trip(const std::vector<std::u16string>& fields) {
    std::u16string line(4096, u'\0');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].size() > 200) return;  // only whole fields make a round trip
        csv_field(line.data(), line.size(), fields[i].c_str(), i + 1 == fields.size());
    }
    const auto again = csv_records(std::u16string(line.c_str()) + u"\r\n");
    const bool all_empty = fields.size() == 1 && fields[0].empty();
    if (all_empty) return;  // an empty line is no record
    require(again.size() == 1);
    require(again[0] == fields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HistoryText history = history_text_of(bytes);
    if (history.problem != HistoryProblem::none) {
        require(history.problem == HistoryProblem::damaged && history.text.empty());
        return 0;
    }
    for (const HistoryRecord& r : parse_history(history.text)) {
        require(r.primes > 0 && r.seconds > 0);
        require(r.date.size() <= 11 && r.time.size() <= 9 && r.computer.size() <= 63);
        require(r.method.size() <= 63 && r.threads.size() <= 11 && r.check.size() <= 7);
        passed_check(r.check);
    }
    csv_each_record(history.text, [](const std::vector<std::u16string>& fields) {
        require(!fields.empty() && fields.size() <= CSV_FIELDS_KEPT);
        if (fields.size() < CSV_FIELDS_KEPT) require_round_trip(fields);
    });
    return 0;
}
