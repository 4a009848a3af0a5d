// The history's CSV fields and records (RFC 4180 quoting, plus the
// apostrophe that keeps a spreadsheet from reading a field as a formula).
#include "speed_history/history_csv.h"

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_ids.h"

namespace {

constexpr std::size_t CHECK_KEPT = 7;

bool needs_quotes(std::u16string_view field) {
    return field.find_first_of(u",\"\r\n") != std::u16string_view::npos;
}

bool could_be_formula(std::u16string_view field) {
    return !field.empty() &&
           std::u16string_view(u"=+-@\t\r'").find(field.front()) != std::u16string_view::npos;
}

struct Writer {
    char16_t* buffer;
    std::size_t capacity;
    std::size_t position;
    std::size_t reserve;  // what must stay free for the closing quote, the comma and the terminator

    bool put(std::u16string_view units) {
        if (position + units.size() + reserve > capacity) return false;
        for (char16_t unit : units) buffer[position++] = unit;
        return true;
    }
};

}  // namespace

void csv_field(char16_t* buffer, std::size_t capacity, const char16_t* field, bool last) {
    if (buffer == nullptr || capacity == 0) return;
    std::size_t position = std::char_traits<char16_t>::length(buffer);
    if (position >= capacity) position = capacity - 1;
    const std::u16string_view text = field == nullptr ? std::u16string_view() : std::u16string_view(field);
    const bool quoted = needs_quotes(text);
    Writer out{buffer, capacity, position, (quoted ? 1u : 0u) + (last ? 0u : 1u) + 1u};
    bool opened = false;
    if (!quoted || out.put(u"\"")) {
        opened = quoted;
        bool fits = !could_be_formula(text) || out.put(u"'");
        for (std::size_t i = 0; fits && i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (unit == u'"') {
                fits = out.put(u"\"\"");
            } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
                fits = out.put(text.substr(i, 2));
                if (fits) ++i;
            } else {
                fits = out.put(std::u16string_view(&unit, 1));
            }
        }
    }
    out.reserve = 1;
    if (opened) out.put(u"\"");
    if (!last) out.put(u",");
    buffer[out.position] = 0;
}

std::u16string csv_unescape(std::u16string_view field) {
    if (field.size() >= 2 && field.front() == u'\'' && could_be_formula(field.substr(1)))
        return std::u16string(field.substr(1));
    return std::u16string(field);
}

void csv_each_record(std::u16string_view text, const CsvRecordSink& sink) {
    std::vector<std::u16string> record;
    std::u16string field;
    bool field_started = false;  // something was read since the last separator
    auto end_field = [&] {
        if (record.size() < CSV_FIELDS_KEPT) record.push_back(csv_unescape(field));
        field.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'"' && field.empty() && !field_started) {
            // A quoted field: to the closing quote, a doubled quote being one.
            ++i;
            while (i < text.size()) {
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            field_started = true;
        } else if (c == u',') {
            end_field();
            field_started = false;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            if (field_started || !record.empty()) {
                end_field();
                sink(record);
                record.clear();
            }
            field_started = false;
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        } else {
            field += c;
            field_started = true;
            ++i;
        }
    }
    if (field_started || !record.empty()) {
        end_field();
        sink(record);
    }
}

std::vector<std::vector<std::u16string>> csv_records(std::u16string_view text) {
    std::vector<std::vector<std::u16string>> records;
    csv_each_record(text, [&](const std::vector<std::u16string>& fields) { records.push_back(fields); });
    return records;
}

bool passed_check(std::u16string_view check) {
    const std::u16string_view head = check.substr(0, CHECK_KEPT);
    if (head == u"PASSED") return true;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        const char16_t* word = text_for(lang, TEXT_PASSED);
        if (word == nullptr || *word == 0) continue;
        const std::u16string_view passed = std::u16string_view(word).substr(0, CHECK_KEPT);
        if (head == passed) return true;
    }
    return false;
}
