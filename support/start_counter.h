// The start-failure counter: "startup.txt" in the crash folder holds the
// number of starts since the last one that reached its main window (or
// ended a windowless mode). Two or more mean the program keeps failing
// while it starts, and start-up offers a safe start.
#pragma once
#include <string>
#include <string_view>

constexpr int START_COUNT_LIMIT = 1000;       // a larger number is taken for a damaged file
constexpr int SAFE_START_AFTER_FAILURES = 2;  // failed starts in a row that lead to the question

// The number in the file's text (its first 15 bytes, a decimal number and
// a line end); 0 for anything else or a number above the limit.
int parse_start_count(std::string_view text);

// At start: the count of unfinished earlier starts; this start is counted
// as unfinished until start_finished.
int starting(const std::string& crash_folder);
// The main window is ready, or a windowless mode ends: the count goes back to 0.
void start_finished(const std::string& crash_folder);
