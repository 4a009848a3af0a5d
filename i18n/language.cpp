// The language records and the two language-code matchers (the program's,
// for -lang and the Windows user locale, and the shared layer's own).
#include "i18n/language.h"

#include <cstddef>
#include <cstring>

namespace {

struct LanguageRecord {
    const char16_t* code;
    const char* code_utf8;
    const char16_t* name;
    const char* name_utf8;
    const char16_t* separator;  // between names in the help's language list
    bool rtl;
};

// clang-format off
constexpr LanguageRecord languages[LANGUAGE_COUNT] = {
    {u"en-AU", "en-AU", u"English (Australia)", "English (Australia)", u", ", false},
    {u"en-US", "en-US", u"English (United States)", "English (United States)", u", ", false},
    {u"es", "es", u"Español", "Español", u", ", false},
    {u"ar", "ar", u"العربية", "العربية", u"، ", true},
    {u"hi", "hi", u"हिन्दी", "हिन्दी", u", ", false},
    {u"fr", "fr", u"Français", "Français", u", ", false},
    {u"pt-BR", "pt-BR", u"Português (Brasil)", "Português (Brasil)", u", ", false},
    {u"id", "id", u"Bahasa Indonesia", "Bahasa Indonesia", u", ", false},
    {u"bn", "bn", u"বাংলা", "বাংলা", u", ", false},
    {u"de", "de", u"Deutsch", "Deutsch", u", ", false},
    {u"ja", "ja", u"日本語", "日本語", u"、", false},
};
// clang-format on

bool valid(int lang) {
    return lang >= 0 && lang < LANGUAGE_COUNT;
}

char ascii_lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char>(c - u'A' + 'a');
    return c < 0x80 ? static_cast<char>(c) : '\x7f';  // \x7f never matches a code
}

// Compares the first n characters of a code with an ASCII text, ignoring case.
bool same_prefix(const char16_t* code, std::size_t length, const char* ascii, std::size_t n) {
    if (length < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (ascii_lower(code[i]) != ascii_lower(static_cast<unsigned char>(ascii[i]))) return false;
    return true;
}

bool equals(const char16_t* code, std::size_t length, const char* ascii) {
    return length == std::strlen(ascii) && same_prefix(code, length, ascii, length);
}

// "xx" itself or "xx-" followed by anything.
bool primary_is(const char16_t* code, std::size_t length, const char* primary) {
    std::size_t n = std::strlen(primary);
    if (!same_prefix(code, length, primary, n)) return false;
    return length == n || code[n] == u'-';
}

int match_code(const char16_t* code, std::size_t length) {
    if (length == 0 || length > 31) return NO_LANGUAGE;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang)
        if (equals(code, length, languages[lang].code_utf8)) return lang;
    if (primary_is(code, length, "en")) return lang_en_au;
    if (primary_is(code, length, "pt")) return lang_pt_br;
    if (primary_is(code, length, "ms")) return lang_id;
    // The rest only with a region: the bare codes matched exactly above.
    static constexpr int regional[] = {lang_es, lang_ar, lang_hi, lang_fr,
                                       lang_id, lang_bn, lang_de, lang_ja};
    for (int lang : regional)
        if (primary_is(code, length, languages[lang].code_utf8)) return lang;
    return NO_LANGUAGE;
}

}  // namespace

const char16_t* language_code(int lang) {
    return valid(lang) ? languages[lang].code : u"";
}
const char* language_code_utf8(int lang) {
    return valid(lang) ? languages[lang].code_utf8 : "";
}
const char16_t* language_name(int lang) {
    return valid(lang) ? languages[lang].name : u"";
}
const char* language_name_utf8(int lang) {
    return valid(lang) ? languages[lang].name_utf8 : "";
}
bool right_to_left(int lang) {
    return valid(lang) && languages[lang].rtl;
}
const char16_t* list_separator(int lang) {
    return valid(lang) ? languages[lang].separator : u", ";
}

std::u16string language_list(int lang) {
    std::u16string list;
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (i > 0) list += list_separator(lang);
        list += languages[i].name;
    }
    return list;
}

int match_language(const char16_t* code) {
    if (code == nullptr) return NO_LANGUAGE;
    std::size_t length = 0;
    while (code[length] != 0 && length <= 31) ++length;
    return match_code(code, length);
}

int match_language(const char* code) {
    if (code == nullptr) return NO_LANGUAGE;
    char16_t wide[33];
    std::size_t length = 0;
    while (code[length] != 0 && length <= 31) {
        wide[length] = static_cast<unsigned char>(code[length]);
        ++length;
    }
    return match_code(wide, length);
}

int shared_match_language(const char* code) {
    if (code == nullptr) return NO_LANGUAGE;
    char16_t wide[17];
    std::size_t length = 0;
    for (; code[length] != 0; ++length) {
        char c = code[length];
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
        if (!allowed || length == 16) return NO_LANGUAGE;
        wide[length] = c == '_' ? u'-' : static_cast<char16_t>(c);
    }
    if (length == 0) return NO_LANGUAGE;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang)
        if (equals(wide, length, languages[lang].code_utf8)) return lang;
    if (primary_is(wide, length, "en")) return lang_en_au;
    if (primary_is(wide, length, "ms")) return lang_id;
    static constexpr int primaries[] = {lang_es, lang_ar, lang_hi, lang_fr,
                                        lang_id, lang_bn, lang_de, lang_ja};
    for (int lang : primaries)
        if (primary_is(wide, length, languages[lang].code_utf8)) return lang;
    return NO_LANGUAGE;
}
