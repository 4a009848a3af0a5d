// Words that must be recognised in any language: the PASSED and FAILED
// check words (texts 356 and 357) and the certainty settings key (text 375).
#pragma once

// The current language's word, or the English one.
bool is_passed_word(const char16_t* word);
bool is_failed_word(const char16_t* word);

// The Check column of the speed-test history: true when its first 7
// characters equal "PASSED" or the first 7 of any language's PASSED word, so
// that files written in any language read the same. FAILED words never match.
bool passed_check(const char16_t* check);

// The settings key tried when "Certainty" is absent: the current language's
// word for certainty.
const char16_t* certainty_key_fallback();
