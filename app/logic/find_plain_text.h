// The plain text of a Find result: what the result box shows and File >
// Copy Result copies, with the pairs and the factors as far as they have
// arrived. The formatted result page is built from the same records.
#pragma once
#include <string>

#include "factor/factor_job.h"
#include "search/pair_job.h"
#include "search/search_job.h"

constexpr int FACTOR_LONG_DIGITS = 30;  // longer factors are written as P45 / C80 in the product line

struct FindTextInput {
    const SearchJob* job = nullptr;
    bool foreground = false;  // answered at once (inputs up to 2^128 - 159)
    ForegroundOutcome outcome;  // of a foreground search
    const PairJob* pairs = nullptr;      // null: no pair searches belong to this result
    const FactorView* factors = nullptr;  // null: no factorisation belongs to this result
    int factor_limit_seconds = 60;
};

std::u16string find_result_text(const FindTextInput& in);

// Parts, also used on their own by the window.
std::u16string factor_product_line(const FactorList& list, const char16_t* separator, std::size_t capacity);
std::u16string factor_status_line(const FactorView& view, int limit_seconds);
// Text 125 "an" or 126 "a" before a digit count.
const char16_t* digit_count_article(int digits);
