// Pieces shared by the plain text and the page of the range report.
#pragma once
#include <string>

#include "range_run/range_run.h"

// Text 460, 461 or 462: how the count decided.
const char16_t* range_method_text(const RangeJob& job);
u64 range_estimate(const RangeJob& job);
// The plain digits of v.
std::u16string range_digits(u64 v);
// Appends piece while out stays within capacity characters (else cuts it there).
void append_within(std::u16string& out, const std::u16string& piece, std::size_t capacity);
// The count of n's decimal digits (1 for zero).
int range_digit_count(const BigNum& n);
