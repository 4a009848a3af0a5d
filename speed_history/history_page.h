// The history page (Benchmark > Show History, `quorvel history`): one card
// per speed-test size with the newest 30 runs, bars against the fastest
// passed Miller-Rabin run, and its plain text (the file's own text).
#pragma once
#include <string>
#include <vector>

#include "pages/page_model.h"
#include "speed_history/history_file.h"

constexpr int HISTORY_ROWS_SHOWN = 30;
constexpr int HISTORY_NAME_COLUMN = 380;

// "when" of a row from the stored Date and Time: the caller's short date and
// time format (the window's), or, when it has none or the date cannot be
// read, the stored Date, a blank and the first five characters of Time.
using HistoryWhen = std::u16string (*)(const HistoryRecord& record);
std::u16string history_when_plain(const HistoryRecord& record);

// Fills page with the history read from path (what read_history gave). A
// history that exists but could not be read is said so on the page, with
// the reason, instead of showing as empty.
void build_history_page(ResultPage& page, const HistoryText& history, const std::string& path,
                        HistoryWhen when = history_when_plain);

// What File > Copy Result copies: the whole file text, or "No speed tests
// saved yet." when there is none.
std::u16string history_plain_text(const HistoryText& history);

// The reason a history could not be read or written, in the current language.
std::u16string history_problem_text(HistoryProblem problem);
