// The comma-separated form of the speed-test history: writing one field,
// splitting text back into records, and reading the Check column in any of
// the program's languages. The file opens directly in a spreadsheet, so a
// field the machine supplied can never shift columns, start a new row or
// become a formula there.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int CSV_FIELDS_KEPT = 16;  // fields kept per record when reading

// Appends one field (and, unless last, a comma) to the zero-terminated text
// in buffer, which holds capacity units with the terminator. The field is
// quoted when it holds a comma, a double quote, CR or LF, with each double
// quote doubled. A field starting with =, +, -, @, a tab, CR or an
// apostrophe is written with an apostrophe in front, which spreadsheets
// take as "text, not a formula" (csv_unescape takes it off again). What
// does not fit is cut, but never inside a doubled quote or a surrogate pair,
// and a started quote is always closed.
void csv_field(char16_t* buffer, std::size_t capacity, const char16_t* field, bool last);

// A field as read back: without the apostrophe csv_field put in front.
std::u16string csv_unescape(std::u16string_view field);

// Splits text into records of at most CSV_FIELDS_KEPT fields: fields are
// separated by commas; a field starting with a double quote runs to the
// closing quote, with doubled quotes taken as one; a record ends at CR, LF
// or CR LF outside quotes. Fields come back unescaped. Empty lines give no
// record. csv_each_record hands each record over as it is read, so a large
// file is never held twice.
using CsvRecordSink = std::function<void(const std::vector<std::u16string>& fields)>;
void csv_each_record(std::u16string_view text, const CsvRecordSink& sink);
std::vector<std::vector<std::u16string>> csv_records(std::u16string_view text);

// True when the first seven characters of check are "PASSED" or the first
// seven of the PASSED word of any language table (histories written with
// translated words by earlier versions); the FAILED words never match.
bool passed_check(std::u16string_view check);
