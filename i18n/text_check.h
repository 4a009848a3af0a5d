// The check every language table must pass against English (Australia):
// every id has a text (only en-AU's draft note, text 536, is empty), no
// control character the English lacks, the same printf conversions in the
// same order, the same number of "&" mnemonics, and a certainty word (text
// 375) short enough to be a settings key.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct TableCheck {
    int failures = 0;
    int first_failing_id = -1;         // -1 when there is no failure or it is the table's length
    std::vector<std::string> reports;  // "id %d: %s", or the length message; first failure first
};

// texts/count: the table to check; reference: it is the en-AU table itself.
TableCheck check_program_texts(const char16_t* const* texts, std::size_t count, bool reference);
TableCheck check_shared_texts(const char* const* texts, std::size_t count, bool reference);

// Both tables of a built-in language (failures added up); a language whose
// tables are not built in reports that as its one failure.
TableCheck check_language(int lang);
