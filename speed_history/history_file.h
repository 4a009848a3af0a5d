// The speed-test history: Quorvel-benchmarks.csv in the data folder, UTF-8
// with a byte-order mark, CR LF line ends, a header line and one line per
// finished method of every speed test. Lines are added through the atomic
// save, so a reader sees the old or the new file, never half of one; a file
// that exists but cannot be read is never replaced, so no saved run is lost.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speedtest/speed_job.h"

constexpr const char* HISTORY_FILE_NAME = "Quorvel-benchmarks.csv";
constexpr std::size_t HISTORY_MAX_BYTES = std::size_t{1} << 26;  // 64 MiB
constexpr int HISTORY_COLUMNS = 14;
constexpr int HISTORY_FIELD_CHARS = 160;
constexpr int HISTORY_LINE_CHARS = 2400;
constexpr std::size_t HISTORY_RECORDS_KEPT = 4000;

// What a history line says about the computer and the program.
struct HistoryMachine {
    std::u16string computer;  // GetComputerNameW's name, empty when unknown
    std::u16string cpu;       // the processor name, in English
    int cores = 0;
    int logical = 0;  // min(active logical processors, 256)
    std::u16string version;
    std::u16string graphics_card;  // the card's device name when one is selected
};
// This computer's facts (the version comes from the caller).
HistoryMachine this_machine(const char16_t* version);

// The history file of a data folder.
std::string history_path(const std::string& folder);

// The header line and one method's line, each ending in CR LF.
std::u16string history_header();
std::u16string history_line(const SpeedTestJob& job, int method, const HistoryMachine& machine);

// Why lines could not be added, or the history not read.
enum class HistoryProblem {
    none,
    unreadable,   // the file exists but could not be read now (locked, an I/O error)
    too_large,    // larger than HISTORY_MAX_BYTES
    damaged,      // not UTF-8 text
    not_written,  // the atomic save failed
};

struct HistorySave {
    int lines = 0;  // lines added
    HistoryProblem problem = HistoryProblem::none;
};

// Adds one line per method that ran with a positive time, in method order,
// in one atomic save: the file is created with the byte-order mark and the
// header when missing or empty, and is left byte for byte as it was when it
// cannot be read, is too large or damaged, or the save fails.
HistorySave append_history(const std::string& path, const SpeedTestJob& job, const HistoryMachine& machine);

struct HistoryText {
    bool exists = false;  // false only when the file truly is not there
    HistoryProblem problem = HistoryProblem::none;
    std::u16string text;  // the whole file without its byte-order mark
};
HistoryText read_history(const std::string& path);
// The same reading of bytes already in memory (what the fuzz target drives).
HistoryText history_text_of(std::string_view bytes);

// One run as the history page keeps it.
struct HistoryRecord {
    std::u16string date;      // at most 11 units
    std::u16string time;      // at most 9
    std::u16string computer;  // at most 63
    std::u16string method;    // at most 63
    std::u16string threads;   // at most 11
    std::u16string check;     // at most 7
    std::uint64_t primes = 0;
    double seconds = 0;
};

// The records of a history text, oldest first: the header is skipped, a
// record needs 12 fields, Primes above 0 and Seconds above 0; the newest
// HISTORY_RECORDS_KEPT are kept.
std::vector<HistoryRecord> parse_history(std::u16string_view text);
