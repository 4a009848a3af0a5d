// The report of a Generate run: the texts of a running generation, the plain
// text of its result (the result box, File > Copy Result, `quorvel
// generate`) and its result page.
#pragma once
#include <string>

#include "generate/generation_job.h"
#include "pages/page_model.h"

// The result text when the generation starts (TEXT_GENERATION_STARTED) and while it runs
// (TEXT_GENERATION_PROGRESS).
std::u16string gen_started_text(const GenerationJob& job);
std::u16string gen_progress_text(const GenerationJob& job);

// The security wording for a size (TEXT_SECURITY_INSECURE to TEXT_SECURITY_BEYOND_128_BIT).
const char16_t* gen_security_wording(int bits);

// The plain-text report of a generation that produced its result (at most
// 40,000 characters).
std::u16string gen_report_text(const GenerationJob& job);
// What a generation without a result shows instead: the failure of the
// random source, a certificate that did not verify, or "Generation
// cancelled." (TEXT_GENERATION_CANCELLED).
std::u16string gen_unfinished_text(const GenerationJob& job);

// Fills the page of a generation that produced its result and shows it with
// its plain text; returns the plain text.
std::u16string gen_report_page(ResultPage& page, const GenerationJob& job, bool keep_scroll);
// The page alone (for tests and for a screen that is not showing).
void gen_fill_page(ResultPage& page, const GenerationJob& job);
