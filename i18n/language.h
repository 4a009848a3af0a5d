// The eleven interface languages: their codes, native names, reading
// direction and list separators, and the matching of a language code (from
// -lang or the Windows user locale) to a language.
#pragma once
#include <string>

constexpr int LANGUAGE_COUNT = 11;
constexpr int NO_LANGUAGE = -1;

// Language indices, in table order.
enum LanguageIndex : int {
    lang_en_au = 0,
    lang_en_us,
    lang_es,
    lang_ar,
    lang_hi,
    lang_fr,
    lang_pt_br,
    lang_id,
    lang_bn,
    lang_de,
    lang_ja,
};

// "en-AU" ... "ja"; empty outside 0..10.
const char16_t* language_code(int lang);
const char* language_code_utf8(int lang);
// The name in the language itself ("Deutsch"); empty outside 0..10.
const char16_t* language_name(int lang);
const char* language_name_utf8(int lang);
bool right_to_left(int lang);
// What joins the language names in the help's language list.
const char16_t* list_separator(int lang);
// The names of all eleven languages in table order, joined by the list
// separator of lang (the help's "{{LANGUAGES}}").
std::u16string language_list(int lang);

// The program's matcher: the index of the language a code names, or
// NO_LANGUAGE. Accepts exact codes in any case, en-* (en-AU but for en-US),
// pt-*, ms-* (Indonesian) and the other primary codes followed by "-".
int match_language(const char16_t* code);
int match_language(const char* code);

// The shared layer's matcher: letters, digits, "-" and "_" only, at most 16
// characters; "_" stands for "-", "ms" for Indonesian and "en" for en-AU;
// otherwise the primary subtag decides.
int shared_match_language(const char* code);
