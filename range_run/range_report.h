// The report of a range count: the plain text (the result box, File > Copy
// Result, `quorvel range`) and the result page of the Ranges screen, the
// one-line outcome of Save List, and the messages shown before and while a
// count runs. Read after MSG_RANGE_DONE (and range_ended), except the
// progress text.
#pragma once
#include <string>

#include "pages/page_model.h"
#include "range_run/range_run.h"

// Why From and To were refused (text 445, 446, 447 or the length limit).
std::u16string range_input_message(RangeInput input);
// "Counting the primes..." or "Writing the primes to the file..." at the start.
std::u16string range_started_text(bool save);
// While it runs, after MSG_RANGE_PROGRESS.
std::u16string range_progress_text(const RangeRun& run);
// "Could not start." when the range thread could not be started.
std::u16string range_no_thread_text();

// The count has its result (not stopped, nothing failed): the report applies.
bool range_has_result(const RangeRun& run);
// The text that stands for the whole outcome when there is no report: Save
// List's line, "Counting cancelled." or the failure.
std::u16string range_outcome_text(const RangeRun& run);
// The plain text of a count with its result (at most 200,000 characters).
std::u16string range_result_text(const RangeRun& run);
// Fills the page, shows it with the plain text scrolled to the top, and
// returns the plain text.
std::u16string range_result_page(ResultPage& page, const RangeRun& run);

// The report's numbers: From + offset and its grouped text.
BigNum range_value(const RangeJob& job, u64 offset);
std::u16string range_grouped(const BigNum& n);
std::u16string range_grouped(u64 v);
