// Text lookup over the built-in tables: every id in every language, the
// English fallbacks, the shared layer's language, and the fixed words.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "i18n/fixed_words.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_check.h"
#include "i18n/utf.h"

namespace {

// Short form for the failure messages, which print UTF-8.
std::string utf8(const char16_t* s) {
    return utf16_to_utf8(s);
}

// The language is process state: every test starts and ends in en-AU.
class TextLookup : public ::testing::Test {
protected:
    // Resetting before and after keeps a test that changes the language from affecting the next
    // test.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        set_language(lang_en_au);
        set_shared_language(lang_en_au);
    }
};

// EXPECT_EQ on pointers shows that text_for returns the table's own entry, not a copy. Free ids
// hold null and read as the empty text. Every other entry is non-empty, except the en-AU draft
// note.
TEST_F(TextLookup, EveryIdHasATextInEveryBuiltInLanguage) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (!language_available(lang)) continue;
        const TextTables* tables = tables_for(lang);
        ASSERT_EQ(tables->program_count, static_cast<std::size_t>(TEXT_COUNT)) << language_code_utf8(lang);
        ASSERT_EQ(tables->shared_count, static_cast<std::size_t>(SHARED_TEXT_COUNT))
            << language_code_utf8(lang);
        for (int id = 0; id < TEXT_COUNT; ++id) {
            const char16_t* t = tables->program[id];
            if (text_id_free(id)) {
                EXPECT_EQ(t, nullptr) << language_code_utf8(lang) << " id " << id << " is kept free";
                EXPECT_EQ(std::u16string(text_for(lang, id)), u"")
                    << language_code_utf8(lang) << " id " << id;
                continue;
            }
            ASSERT_NE(t, nullptr) << language_code_utf8(lang) << " id " << id;
            bool draft_note_of_en_au = lang == lang_en_au && id == 536;
            EXPECT_EQ(t[0] == 0, draft_note_of_en_au) << language_code_utf8(lang) << " id " << id;
            EXPECT_EQ(text_for(lang, id), t) << language_code_utf8(lang) << " id " << id;
        }
        for (int id = 0; id < SHARED_TEXT_COUNT; ++id) {
            const char* t = tables->shared[id];
            ASSERT_NE(t, nullptr) << language_code_utf8(lang) << " shared id " << id;
            EXPECT_NE(t[0], 0) << language_code_utf8(lang) << " shared id " << id;
            EXPECT_STREQ(shared_text_for(lang, id), t) << language_code_utf8(lang) << " shared id " << id;
        }
    }
}

// At least both Englishes must be checked, so the test cannot pass by skipping every language.
TEST_F(TextLookup, EveryBuiltInLanguagePassesTheTableCheck) {
    int checked = 0;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (!language_available(lang)) continue;
        ++checked;
        TableCheck check = check_language(lang);
        EXPECT_EQ(check.failures, 0) << language_code_utf8(lang) << ": "
                                     << (check.reports.empty() ? "" : check.reports.front());
    }
    EXPECT_GE(checked, 2) << "both Englishes are built in";
}

// This test is stronger than the loops above: every language must be built in. The inner loop
// compares each note with the notes of all lower indexes, which finds any two languages that share
// a note. en-AU is skipped because its note is empty.
TEST_F(TextLookup, EveryLanguageIsBuiltInWithItsOwnDraftNote) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        ASSERT_TRUE(language_available(lang)) << language_code_utf8(lang);
        std::u16string note = text_for(lang, TEXT_ABOUT_DRAFT_NOTE);
        EXPECT_EQ(note.empty(), lang == lang_en_au) << language_code_utf8(lang);
        for (int other = 0; other < lang && lang != lang_en_au; ++other)
            EXPECT_NE(note, text_for(other, TEXT_ABOUT_DRAFT_NOTE))
                << language_code_utf8(lang) << " and " << language_code_utf8(other) << " share a draft note";
    }
    EXPECT_EQ(utf8(text_for(lang_de, TEXT_ABOUT_DRAFT_NOTE)),
              "Entwurfsübersetzung: noch nicht von einem Muttersprachler geprüft.");
}

// A table copied from English and never translated would pass every other check.
TEST_F(TextLookup, TranslationsDoNotReadEnglish) {
    // A sample of ids whose text must differ from the en-AU text in every language other than the
    // two Englishes.
    const int ids[] = {0, 71, 96, 118, 356, 509, 529, TEXT_SCREEN_HELP_FIND, TEXT_SCREEN_HELP_TITLE};
    const int shared_ids[] = {8, 21, 29};
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (lang == lang_en_au || lang == lang_en_us) continue;
        for (int id : ids)
            EXPECT_NE(std::u16string(text_for(lang, id)), text_for(lang_en_au, id))
                << language_code_utf8(lang) << " id " << id;
        for (int id : shared_ids)
            EXPECT_STRNE(shared_text_for(lang, id), shared_text_for(lang_en_au, id))
                << language_code_utf8(lang) << " shared id " << id;
    }
}

// Program texts must match except id 536. Shared texts must match after each "icence" is turned
// into "icense"; for example, "Licence agreement and notices" becomes "License agreement and
// notices". Both words have six letters, so each replacement keeps the length, and searching from
// the start again ends once none is left.
TEST_F(TextLookup, UnitedStatesEnglishDiffersOnlyInItsDraftNoteAndLicense) {
    for (int id = 0; id < TEXT_COUNT; ++id) {
        std::u16string au = text_for(lang_en_au, id), us = text_for(lang_en_us, id);
        if (id == 536) {
            EXPECT_EQ(au, u"");
            EXPECT_EQ(us, u"Draft: United States English, not yet checked by a native speaker.");
        } else {
            EXPECT_EQ(au, us) << "id " << id;
        }
    }
    int license_texts = 0;
    for (int id = 0; id < SHARED_TEXT_COUNT; ++id) {
        std::string au = shared_text_for(lang_en_au, id), us = shared_text_for(lang_en_us, id);
        std::string expected = au;
        for (std::size_t at; (at = expected.find("icence")) != std::string::npos;)
            expected.replace(at, 6, "icense");
        if (expected != au) ++license_texts;
        EXPECT_EQ(us, expected) << "shared id " << id;
    }
    EXPECT_GT(license_texts, 0);
}

// A fake language registered nowhere: no tables at all, or tables that
// are short and leave texts out or empty. What they lack reads English.
TEST_F(TextLookup, LanguagesWithoutTablesReadEnglishAndAreNotOffered) {
    // Null tables read English for both layers.
    for (int id : {0, 71, 356, 529})
        EXPECT_EQ(utf8(text_in(nullptr, id)), utf8(text_for(lang_en_au, id))) << "id " << id;
    EXPECT_STREQ(shared_text_in(nullptr, 16), shared_text_for(lang_en_au, 16));

    // The fake table holds three program texts and two shared ones. Id 0 reads its own text; an
    // empty text (id 1), a null text (id 2) and any id past the table's end read English. Ids
    // outside TEXT_COUNT read as the empty text.
    const char16_t* const program[] = {u"Fake file", u"", nullptr};
    const char* const shared[] = {"Fake about", ""};
    const TextTables fake = {program, std::size(program), shared, std::size(shared)};
    EXPECT_EQ(utf8(text_in(&fake, 0)), "Fake file");
    for (int id : {1, 2, 71, TEXT_COUNT - 1})
        EXPECT_EQ(utf8(text_in(&fake, id)), utf8(text_for(lang_en_au, id))) << "id " << id;
    EXPECT_STREQ(shared_text_in(&fake, 0), "Fake about");
    for (int id : {1, 16, SHARED_TEXT_COUNT - 1})
        EXPECT_STREQ(shared_text_in(&fake, id), shared_text_for(lang_en_au, id)) << "shared id " << id;
    for (int id : {-1, TEXT_COUNT}) EXPECT_EQ(std::u16string(text_in(&fake, id)), u"") << id;
    EXPECT_STREQ(shared_text_in(&fake, SHARED_TEXT_COUNT), "");

    // An index without tables is not offered and not set.
    for (int lang : {-1, LANGUAGE_COUNT}) {
        EXPECT_FALSE(language_available(lang)) << lang;
        EXPECT_EQ(usable_language(lang), lang_en_au) << lang;
        set_language(lang_en_us);
        set_language(lang);
        EXPECT_EQ(current_language(), lang_en_au) << lang << " is not set as complete";
        set_shared_language(lang_en_us);
        set_shared_language(lang);
        EXPECT_EQ(shared_language(), lang_en_au) << lang;
    }
    EXPECT_TRUE(language_available(lang_en_au));
    EXPECT_TRUE(language_available(lang_en_us));
}

TEST_F(TextLookup, IdsAndLanguagesOutsideTheTablesGiveTheEmptyText) {
    // Lookup past either end gives the empty text, not English.
    for (int id : {-1, TEXT_COUNT, 100000}) EXPECT_EQ(std::u16string(text(id)), u"") << id;
    for (int lang : {-1, LANGUAGE_COUNT})
        EXPECT_EQ(std::u16string(text_for(lang, TEXT_FIND_NEAREST_PRIME_BUTTON)), u"") << lang;
    for (int id : {-1, SHARED_TEXT_COUNT}) EXPECT_STREQ(shared_text(id), "") << id;
    EXPECT_STREQ(shared_text_for(LANGUAGE_COUNT, 0), "");
}

TEST_F(TextLookup, FollowsTheLanguageChosenAtStart) {
    EXPECT_EQ(std::u16string(text(TEXT_ABOUT_DRAFT_NOTE)), u"") << "en-AU shows no draft note";
    set_language(lang_en_us);
    EXPECT_EQ(current_language(), lang_en_us);
    EXPECT_EQ(utf8(text(TEXT_ABOUT_DRAFT_NOTE)),
              "Draft: United States English, not yet checked by a native speaker.");
    EXPECT_EQ(utf8(text(TEXT_FIND_NEAREST_PRIME_BUTTON)), "Find Nearest Prime");
    // 99 is not a language index, so the language falls back to en-AU.
    set_language(99);
    EXPECT_EQ(current_language(), lang_en_au);
}

// The scope sets the shared layer to the program language while it lives. When it ends, the layer
// returns to the language it had before.
TEST_F(TextLookup, SharedScopeFollowsTheProgramAndRestoresTheLayer) {
    set_language(lang_en_us);
    set_shared_language(lang_en_au);
    EXPECT_STREQ(shared_text(SHARED_TEXT_LICENCE_AND_NOTICES_TITLE), "Licence agreement and notices");
    {
        SharedLanguageScope scope;
        EXPECT_EQ(shared_language(), lang_en_us);
        EXPECT_STREQ(shared_text(SHARED_TEXT_LICENCE_AND_NOTICES_TITLE), "License agreement and notices");
        EXPECT_STREQ(shared_text(SHARED_TEXT_ABOUT_TITLE), "About %s");
    }
    EXPECT_EQ(shared_language(), lang_en_au);
    EXPECT_STREQ(shared_text(SHARED_TEXT_LICENCE_AND_NOTICES_TITLE), "Licence agreement and notices");
}

// Characters are counted as code points: next_code_point moves p past one, which may take two
// UTF-16 units. The limit of 31 is the settings key's limit.
TEST_F(TextLookup, CertaintyWordIsAShortSettingsKey) {
    EXPECT_EQ(utf8(certainty_key_fallback()), "Certainty");
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        int characters = 0;
        for (const char16_t* p = text_for(lang, TEXT_CERTAINTY_CAPTION); *p != 0; ++characters)
            next_code_point(p);
        EXPECT_LE(characters, 31) << language_code_utf8(lang);
    }
}

// The words match exactly: case counts, a trailing blank fails, and null fails.
TEST_F(TextLookup, CheckWordsAreRecognisedInTheLanguageAndInEnglish) {
    EXPECT_TRUE(is_passed_word(u"PASSED"));
    EXPECT_TRUE(is_failed_word(u"FAILED"));
    EXPECT_FALSE(is_passed_word(u"FAILED"));
    EXPECT_FALSE(is_failed_word(u"PASSED"));
    EXPECT_FALSE(is_passed_word(u"passed"));
    EXPECT_FALSE(is_passed_word(u"PASSED "));
    EXPECT_FALSE(is_passed_word(nullptr));
    set_language(lang_en_us);
    EXPECT_TRUE(is_passed_word(text(TEXT_PASSED)));
    EXPECT_TRUE(is_failed_word(text(TEXT_FAILED)));
}

// passed_check compares up to seven characters. "PASSEDX" fails and "PASSE" fails too, so the
// first seven must match exactly. Every language's words are cut to seven characters, as in the
// history record.
TEST_F(TextLookup, HistoryCheckColumnReadsThePassedWordsOfEveryLanguage) {
    EXPECT_TRUE(passed_check(u"PASSED"));
    EXPECT_FALSE(passed_check(u"FAILED"));
    EXPECT_FALSE(passed_check(u""));
    EXPECT_FALSE(passed_check(nullptr));
    EXPECT_FALSE(passed_check(u"PASSEDX")) << "the seventh character counts";
    EXPECT_FALSE(passed_check(u"PASSE"));
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        std::u16string passed = text_for(lang, TEXT_PASSED), failed = text_for(lang, TEXT_FAILED);
        // The history record keeps at most 7 characters of the column.
        EXPECT_TRUE(passed_check(passed.substr(0, 7).c_str())) << language_code_utf8(lang);
        EXPECT_FALSE(passed_check(failed.substr(0, 7).c_str())) << language_code_utf8(lang);
    }
}

}  // namespace
