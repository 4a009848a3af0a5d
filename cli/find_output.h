// What quorvel find prints: a few plain lines, or one JSON object.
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

void print_find_plain(const FindReport& report);
void print_find_json(const FindReport& report);
