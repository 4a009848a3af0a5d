// Language codes, names and the two matchers.
#include <gtest/gtest.h>

#include <string>

#include "i18n/language.h"
#include "i18n/utf.h"

namespace {

// One input code and the language index it must match, or NO_LANGUAGE.
struct CodeCase {
    const char* code;
    int expected;
};

// -lang and the Windows user locale name both go through match_language.
const CodeCase program_codes[] = {
    {"en-AU", lang_en_au},
    {"en-US", lang_en_us},
    {"EN-us", lang_en_us},
    {"en-us", lang_en_us},
    {"en-GB", lang_en_au},
    {"en-NZ", lang_en_au},
    {"en", lang_en_au},
    {"EN", lang_en_au},
    {"en-", lang_en_au},
    {"es", lang_es},
    {"es-MX", lang_es},
    {"ar", lang_ar},
    {"ar-SA", lang_ar},
    {"hi-IN", lang_hi},
    {"fr", lang_fr},
    {"fr-CA", lang_fr},
    {"pt", lang_pt_br},
    {"pt-BR", lang_pt_br},
    {"PT-br", lang_pt_br},
    {"pt-PT", lang_pt_br},
    {"id", lang_id},
    {"id-ID", lang_id},
    {"ms", lang_id},
    {"ms-MY", lang_id},
    {"bn-BD", lang_bn},
    {"de", lang_de},
    {"de-CH", lang_de},
    {"DE-at", lang_de},
    {"ja", lang_ja},
    {"ja-JP", lang_ja},
    {"zh-CN", NO_LANGUAGE},
    {"", NO_LANGUAGE},
    {"e", NO_LANGUAGE},
    {"eng", NO_LANGUAGE},
    {"deu", NO_LANGUAGE},
    {"de_CH", NO_LANGUAGE},
    {"ms_MY", NO_LANGUAGE},
    {"english", NO_LANGUAGE},
    {"pt_BR", NO_LANGUAGE},
    // 31 characters still match; 32 match nothing.
    {"en-aaaaaaaaaaaaaaaaaaaaaaaaaaaa", lang_en_au},
    {"en-aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", NO_LANGUAGE},
};

// The UTF-16 and UTF-8 forms of match_language must agree on every case. The table shows the
// rules: case is ignored, only "-" separates the region, and regions fall back to a language
// (en-GB to en-AU, pt-PT to pt-BR, ms to id).
TEST(MatchLanguage, MatchesTheCodesOfEveryRule) {
    for (const CodeCase& c : program_codes) {
        std::u16string wide = utf8_to_utf16(c.code);
        EXPECT_EQ(match_language(wide.c_str()), c.expected) << "code \"" << c.code << "\"";
        EXPECT_EQ(match_language(c.code), c.expected) << "UTF-8 code \"" << c.code << "\"";
    }
    // The cast picks the char16_t form; a bare nullptr would fit both overloads and not compile.
    EXPECT_EQ(match_language(static_cast<const char16_t*>(nullptr)), NO_LANGUAGE);
}

TEST(MatchLanguage, IgnoresNonAsciiLookalikes) {
    // A Cyrillic "е" (U+0435) in place of the Latin "e" is not English.
    EXPECT_EQ(match_language(u"\u0435n-GB"), NO_LANGUAGE);
    // The region may hold non-ASCII characters, since only the part before "-" is matched.
    EXPECT_EQ(match_language(u"de-\u00c4T"), lang_de);  // only the primary code decides
}

// Checks the fallbacks through the names they lead to, not just their indexes.
TEST(MatchLanguage, NamesTheLanguageTheEdgeCasesExpect) {
    EXPECT_EQ(std::u16string(language_name(match_language(u"EN-us"))), u"English (United States)");
    EXPECT_EQ(std::u16string(language_name(match_language(u"en-GB"))), u"English (Australia)");
    EXPECT_EQ(std::u16string(language_name(match_language(u"pt-PT"))), u"Portugu\u00eas (Brasil)");
    EXPECT_EQ(std::u16string(language_name(match_language(u"ms-MY"))), u"Bahasa Indonesia");
}

// The shared matcher takes "_" as well as "-", but not "." or a blank, and allows 16 characters at
// most, against the program matcher's 31.
const CodeCase shared_codes[] = {
    {"en-AU", lang_en_au},
    {"en-US", lang_en_us},
    {"en_US", lang_en_us},
    {"EN_us", lang_en_us},
    {"en", lang_en_au},
    {"en-ZA", lang_en_au},
    {"en_GB", lang_en_au},
    {"ms", lang_id},
    {"ms_MY", lang_id},
    {"id", lang_id},
    {"de_CH", lang_de},
    {"fr-CA", lang_fr},
    {"ja_JP", lang_ja},
    {"pt-BR", lang_pt_br},
    {"pt_br", lang_pt_br},
    {"ar", lang_ar},
    {"zh-CN", NO_LANGUAGE},
    {"", NO_LANGUAGE},
    {"de.CH", NO_LANGUAGE},
    {"de CH", NO_LANGUAGE},
    {"en-aaaaaaaaaaaaa", lang_en_au},    // 16 characters
    {"en-aaaaaaaaaaaaaa", NO_LANGUAGE},  // 17
};

TEST(SharedMatchLanguage, AcceptsUnderscoresAndShortCodesOnly) {
    for (const CodeCase& c : shared_codes)
        EXPECT_EQ(shared_match_language(c.code), c.expected) << "code \"" << c.code << "\"";
    EXPECT_EQ(shared_match_language(nullptr), NO_LANGUAGE);
}

// Every language's own UTF-8 code must lead back to that language.
TEST(SharedMatchLanguage, FindsEveryProgramLanguageByItsOwnCode) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang)
        EXPECT_EQ(shared_match_language(language_code_utf8(lang)), lang) << language_code_utf8(lang);
}

TEST(LanguageRecords, CodesAndNamesAgreeInBothEncodings) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        EXPECT_EQ(utf16_to_utf8(language_code(lang)), language_code_utf8(lang)) << lang;
        EXPECT_EQ(utf16_to_utf8(language_name(lang)), language_name_utf8(lang)) << lang;
        EXPECT_EQ(match_language(language_code(lang)), lang) << language_code_utf8(lang);
    }
}

// -1, the count itself and 1000 all lie outside the table, so each gives empty strings and reads
// left to right.
TEST(LanguageRecords, OutsideTheTableIsEmptyAndLeftToRight) {
    for (int lang : {-1, LANGUAGE_COUNT, 1000}) {
        EXPECT_EQ(std::u16string(language_code(lang)), u"") << lang;
        EXPECT_EQ(std::u16string(language_name(lang)), u"") << lang;
        EXPECT_STREQ(language_code_utf8(lang), "") << lang;
        EXPECT_FALSE(right_to_left(lang)) << lang;
    }
}

TEST(LanguageRecords, OnlyArabicReadsRightToLeft) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) EXPECT_EQ(right_to_left(lang), lang == lang_ar) << lang;
}

TEST(LanguageList, EnglishListStartsWithTheTwoEnglishesAndSpanish) {
    // rfind(x, 0) == 0 is a starts-with test.
    std::u16string list = language_list(lang_en_au);
    EXPECT_EQ(list.rfind(u"English (Australia), English (United States), Espa\u00f1ol, ", 0), 0u)
        << utf16_to_utf8(list.c_str());
    // The size minus the position of the last Japanese name is 3 only when that three-unit name
    // ends the list.
    EXPECT_EQ(list.size() - list.rfind(u"\u65e5\u672c\u8a9e"), 3u) << "Japanese comes last";
}

TEST(LanguageList, UsesEachLanguagesSeparator) {
    struct Case {
        int lang;
        std::u16string between;  // what stands between Deutsch and Japanese
    };
    const Case cases[] = {{lang_en_au, u", "}, {lang_de, u", "}, {lang_ja, u"\u3001"}, {lang_ar, u"\u060c "}};
    for (const Case& c : cases) {
        std::u16string list = language_list(c.lang);
        EXPECT_NE(list.find(u"Deutsch" + c.between + u"\u65e5\u672c\u8a9e"), std::u16string::npos)
            << language_code_utf8(c.lang) << ": " << utf16_to_utf8(list.c_str());
        // Counts every place the separator occurs. Ten separators mean eleven names in the list.
        std::size_t count = 0;
        for (std::size_t at = list.find(c.between); at != std::u16string::npos;
             at = list.find(c.between, at + 1))
            ++count;
        EXPECT_EQ(count, 10u) << language_code_utf8(c.lang);
    }
    // Japanese uses the ideographic comma with no blank after it.
    EXPECT_EQ(language_list(lang_ja).find(u"\u3001 "), std::u16string::npos)
        << "no blank after the ideographic comma";
}

}  // namespace
