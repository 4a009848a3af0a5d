// What quorvel find prints: the result's plain text, or one JSON object.
#pragma once
#include <string>

#include "search/pair_job.h"
#include "search/search_job.h"

struct FindReport {
    const SearchJob* job = nullptr;
    bool background = false;  // the counters and thread count mean something
    bool exact = false;       // every prime reported is proven
    double seconds = 0;
    int threads_used = 1;
    const PairJob* pairs = nullptr;  // the four pair searches, when they ran
};

std::string decimal_text(const BigNum& n);

// Prints a result's plain text (CRLF line ends as the platform's), ending
// with a line end.
void print_result_text(const std::u16string& text);
void print_find_json(const FindReport& report);
