// Reading the speed-test history back: the file's text and its records.
#include <charconv>
#include <deque>

#include "i18n/utf.h"
#include "speed_history/history_csv.h"
#include "speed_history/history_file.h"
#include "support/file_save.h"

namespace {

// Turns the history file into text and records. read_history maps the status of the file read to a
// HistoryText, history_text_of drops a leading BYTE_ORDER_MARK and rejects bytes that are not
// valid UTF-8, and parse_history splits the CSV text into HistoryRecord values. Rows that are
// short or hold an unusable prime count or time are skipped, and only the last
// HISTORY_RECORDS_KEPT records survive.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

std::u16string cut(std::u16string_view field, std::size_t kept) {
    return std::u16string(field.substr(0, kept));
}

// Only ASCII digits are accepted, so a sign, a blank or an empty field fails, and a value beyond
// 64 bits fails through the from_chars error. "00042" reads as 42.
bool read_u64(std::u16string_view text, std::uint64_t& value) {
    std::string narrow;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        narrow += static_cast<char>(c);
    }
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() && end == narrow.data() + narrow.size() && !narrow.empty();
}

// The whole field must parse, so "1.25" reads but "1.25 s" fails; value == value rejects NaN.
bool read_seconds(std::u16string_view text, double& value) {
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        narrow += static_cast<char>(c);
    }
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() && end == narrow.data() + narrow.size() && value == value;
}

}  // namespace

HistoryText history_text_of(std::string_view bytes) {
    HistoryText result;
    // exists stays set for a damaged file, so the page reports the problem instead of showing an
    // empty history.
    result.exists = true;
    if (bytes.substr(0, 3) == BYTE_ORDER_MARK) bytes.remove_prefix(3);
    std::size_t units = 0;
    if (!utf8_valid(bytes, units)) {
        result.problem = HistoryProblem::damaged;
        return result;
    }
    result.text = utf8_to_utf16(bytes);
    return result;
}

HistoryText read_history(const std::string& path) {
    const FileContents file = read_file(path, HISTORY_MAX_BYTES);
    HistoryText result;
    switch (file.status) {
        case ReadStatus::ok:
            return history_text_of(file.data);
        case ReadStatus::missing:
            // A missing file gives the default HistoryText, with no problem set and exists not set
            // here.
            return result;
        case ReadStatus::too_large:
            result.problem = HistoryProblem::too_large;
            break;
        case ReadStatus::unreadable:
            result.problem = HistoryProblem::unreadable;
            break;
    }
    result.exists = true;
    return result;
}

std::vector<HistoryRecord> parse_history(std::u16string_view text) {
    std::deque<HistoryRecord> records;
    bool first = true;
    csv_each_record(text, [&](const std::vector<std::u16string>& f) {
        // Only the very first record can be the header; first is cleared even when that record is
        // skipped.
        const bool header = first && !f.empty() && f[0] == u"Date";
        first = false;
        if (header || f.size() < 12) return;
        HistoryRecord record;
        if (!read_u64(f[7], record.primes) || record.primes == 0) return;
        if (!read_seconds(f[9], record.seconds) || !(record.seconds > 0)) return;
        // Fields are cut to fixed unit counts. Columns 3 to 5 and 10 are not read.
        record.date = cut(f[0], 11);
        record.time = cut(f[1], 9);
        record.computer = cut(f[2], 63);
        record.threads = cut(f[6], 11);
        record.method = cut(f[8], 63);
        record.check = cut(f[11], 7);
        records.push_back(std::move(record));
        // Drops the oldest record once the limit is passed, so the newest HISTORY_RECORDS_KEPT
        // remain in file order.
        if (records.size() > HISTORY_RECORDS_KEPT) records.pop_front();
    });
    return std::vector<HistoryRecord>(records.begin(), records.end());
}
