// The table check. Each id is compared with the en-AU text of the same id;
// the first rule it breaks is reported as "id %d: reason" and counts one
// failure. Conversions are compared whole (flags, width, precision, length
// letters) with the parser the formatter uses.
#include "i18n/text_check.h"

#include <string_view>
#include <type_traits>

#include "i18n/format_spec.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"

namespace {

constexpr int SETTINGS_KEY_LIMIT = 31;

template <class Ch>
bool is_control(Ch c) {
    auto u = static_cast<std::make_unsigned_t<Ch>>(c);
    return u < 0x20 || u == 0x7F;
}

template <class Ch>
bool has_unit(const Ch* s, Ch c) {
    for (; *s != 0; ++s)
        if (*s == c) return true;
    return false;
}

template <class Ch>
bool controls_match(const Ch* english, const Ch* text) {
    for (const Ch* p = text; *p != 0; ++p)
        if (is_control(*p) && !has_unit(english, *p)) return false;
    return true;
}

template <class Ch>
bool conversions_match(const Ch* english, const Ch* text) {
    std::size_t pe = 0, pt = 0;
    Conversion ce, ct;
    for (;;) {
        bool more_english = next_conversion(english, pe, ce);
        bool more_text = next_conversion(text, pt, ct);
        if (more_english != more_text) return false;
        if (!more_english) return true;
        std::basic_string_view<Ch> a(english + ce.start, ce.length), b(text + ct.start, ct.length);
        if (a != b) return false;
    }
}

// "&&" is a literal ampersand, not a mnemonic.
template <class Ch>
int mnemonic_count(const Ch* s) {
    int n = 0;
    for (; *s != 0; ++s) {
        if (*s != '&') continue;
        if (s[1] == '&') {
            ++s;
            continue;
        }
        ++n;
    }
    return n;
}

int code_points(const char16_t* s) {
    int n = 0;
    while (*s != 0) next_code_point(s), ++n;
    return n;
}

template <class Ch>
const char* broken_rule(const Ch* english, const Ch* text, int id, bool reference, bool program) {
    if (program && text_id_free(id)) return text == nullptr ? nullptr : "a text in an id kept free";
    if (text == nullptr) return "no text";
    bool may_be_empty = reference && program && id == TEXT_ABOUT_DRAFT_NOTE;
    if (text[0] == 0 && !may_be_empty) return "an empty text";
    if (!reference && english != nullptr) {
        if (!controls_match(english, text)) return "a control character the English lacks";
        if (!conversions_match(english, text))
            return "%-codes that differ from the English (each one, in the same order)";
        if (mnemonic_count(english) != mnemonic_count(text))
            return "a different number of & mnemonics from the English";
    }
    if constexpr (std::is_same_v<Ch, char16_t>) {
        if (program && id == TEXT_CERTAINTY_CAPTION && code_points(text) > SETTINGS_KEY_LIMIT)
            return "a text longer than 31 characters (it is also read as a settings key)";
    }
    return nullptr;
}

void add_failure(TableCheck& check, int id, std::string report) {
    if (check.failures == 0) check.first_failing_id = id;
    ++check.failures;
    check.reports.push_back(std::move(report));
}

template <class Ch>
TableCheck check_texts(const Ch* const* english, std::size_t english_count, const Ch* const* texts,
                       std::size_t count, std::size_t ids, bool reference, bool program) {
    TableCheck check;
    if (count != ids)
        add_failure(check, -1,
                    "the table has " + std::to_string(count) + " texts where there are " +
                        std::to_string(ids) + " ids");
    std::size_t checked = count < ids ? count : ids;
    for (std::size_t id = 0; id < checked; ++id) {
        const Ch* reference_text = (english != nullptr && id < english_count) ? english[id] : nullptr;
        const char* reason = broken_rule(reference_text, texts[id], static_cast<int>(id), reference, program);
        if (reason != nullptr)
            add_failure(check, static_cast<int>(id), "id " + std::to_string(id) + ": " + reason);
    }
    return check;
}

}  // namespace

TableCheck check_program_texts(const char16_t* const* texts, std::size_t count, bool reference) {
    const TextTables* english = tables_for(lang_en_au);
    return check_texts(english->program, english->program_count, texts, count, TEXT_COUNT, reference, true);
}

TableCheck check_shared_texts(const char* const* texts, std::size_t count, bool reference) {
    const TextTables* english = tables_for(lang_en_au);
    return check_texts(english->shared, english->shared_count, texts, count, SHARED_TEXT_COUNT, reference,
                       false);
}

TableCheck check_tables(const char* code, const TextTables* tables, bool reference) {
    TableCheck check;
    if (tables == nullptr) {
        add_failure(check, -1, std::string("the tables of ") + code + " are not built in");
        return check;
    }
    TableCheck program = check_program_texts(tables->program, tables->program_count, reference);
    TableCheck shared = check_shared_texts(tables->shared, tables->shared_count, reference);
    check = program;
    for (std::size_t i = 0; i < shared.reports.size(); ++i)
        add_failure(check, check.failures == 0 ? shared.first_failing_id : check.first_failing_id,
                    "shared " + shared.reports[i]);
    return check;
}

TableCheck check_language(int lang) {
    return check_tables(language_code_utf8(lang), tables_for(lang), lang == lang_en_au);
}
