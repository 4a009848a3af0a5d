// The table check against English: each rule is broken once in an otherwise
// sound copy of the en-AU table, and the check must name that id and rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/language.h"
#include "i18n/text_check.h"
#include "i18n/text_tables.h"
#include "i18n/utf.h"

namespace {

// Copies the en-AU program table's pointers into a vector, so a test can overwrite any entry
// without changing the built-in table; the texts themselves are shared, not copied.
std::vector<const char16_t*> english_program() {
    const TextTables* en = tables_for(lang_en_au);
    return std::vector<const char16_t*>(en->program, en->program + en->program_count);
}

// Copies the en-AU shared table's pointers in the same way, for the narrow shared texts.
std::vector<const char*> english_shared() {
    const TextTables* en = tables_for(lang_en_au);
    return std::vector<const char*>(en->shared, en->shared + en->shared_count);
}

// A translation needs a draft note; give the copy one so only the broken id fails.
std::vector<const char16_t*> translation_copy() {
    std::vector<const char16_t*> t = english_program();
    // en-AU leaves id 536 empty, which the check reports as "an empty text" when it is not run as
    // English; filling it here keeps the copy at zero failures.
    t[536] = u"Draft: a test table.";
    return t;
}

// One case: the text written at id, and the exact rule the check must report for it, or an empty
// rule when the text must pass.
struct BrokenText {
    int id;
    const char16_t* text;
    const char* rule;  // empty: the text is sound
};

// The sound cases show what is allowed. "R&un Speed && Test" has one mnemonic, because "&&" is
// literal. The Arabic certainty word is short enough. "100%%" is a literal percent, not a
// conversion. The German word is too long: "Gewissheit der Primzahltests (BPSW)" is 35 characters,
// over the limit of 31.
const BrokenText broken_texts[] = {
    {96, nullptr, "no text"},
    {71, u"", "an empty text"},
    {71, u"Find\tNearest Prime", "a control character the English lacks"},
    {71, u"Find Nearest Prime\x7f", "a control character the English lacks"},
    // Line breaks the English has are allowed, whatever the order.
    {111, u"\r\n\r\nSearching near a %d-bit number... (Esc or 'Cancel Search' to stop)", ""},
    {111, u"Searching near a %d-bit number...\x01(Esc)", "a control character the English lacks"},
    // Conversions: every one whole, in the English order.
    {142, u"%ls certainty: %d-bit maths, sieve to 65,536, %d thread%ls",
     "%-codes that differ from the English (each one, in the same order)"},
    {157, u"Search time:    %.2f s\r\n",
     "%-codes that differ from the English (each one, in the same order)"},
    {10, u"%s\t%ls%u units", "%-codes that differ from the English (each one, in the same order)"},
    {107, u"%ls: %ls%ls digit%ls, %ls bit",
     "%-codes that differ from the English (each one, in the same order)"},
    {107, u"%ls: %ls%ls digit%ls, %ls bit%ls, %ls",
     "%-codes that differ from the English (each one, in the same order)"},
    {455, u"Counting: %.0f%% (100%% means done)\r\n\r\n(Esc)", ""},
    {455, u"Counting: %.0f% done\r\n\r\n(Esc)",
     "%-codes that differ from the English (each one, in the same order)"},
    // "&" marks; "&&" is a literal ampersand.
    {14, u"Run Speed Test\tF5", "a different number of & mnemonics from the English"},
    {14, u"&Run &Speed Test\tF5", "a different number of & mnemonics from the English"},
    {14, u"R&un Speed && Test\tF5", ""},
    // The certainty word is also a settings key of at most 31 characters.
    {375, u"Gewissheit der Primzahltests (BPSW)",
     "a text longer than 31 characters (it is also read as a settings key)"},
    {375, u"\u0643\u0645\u0627\u0644 \u0627\u0644\u064a\u0642\u064a\u0646", ""},
    {536, u"", "an empty text"},
};

TEST(TableCheck, NamesTheIdAndTheRuleOfEachBrokenText) {
    // Each case starts from a fresh copy, so one broken text never carries into the next case.
    for (const BrokenText& b : broken_texts) {
        std::vector<const char16_t*> table = translation_copy();
        table[b.id] = b.text;
        TableCheck check = check_program_texts(table.data(), table.size(), false);
        // A null text cannot be converted, so the failure message prints "(null)" instead.
        std::string shown = b.text == nullptr ? "(null)" : utf16_to_utf8(b.text);
        // An empty rule means the text must pass; the first report, if any, is printed to show why
        // it did not.
        if (b.rule[0] == 0) {
            EXPECT_EQ(check.failures, 0) << "id " << b.id << " \"" << shown
                                         << "\": " << (check.reports.empty() ? "" : check.reports[0]);
            continue;
        }
        // ASSERT is used because reports[0] is read next and may not exist; a failure here leaves
        // the test and skips every later case.
        ASSERT_EQ(check.failures, 1) << "id " << b.id << " \"" << shown << "\"";
        EXPECT_EQ(check.first_failing_id, b.id);
        EXPECT_EQ(check.reports[0], "id " + std::to_string(b.id) + ": " + b.rule) << shown;
    }
}

// The third argument says the table is English. Only then may the draft note be empty, and every
// other empty text still fails, as id 71 shows.
TEST(TableCheck, EnglishAustraliaAloneMayLeaveTheDraftNoteEmpty) {
    std::vector<const char16_t*> table = english_program();
    EXPECT_EQ(check_program_texts(table.data(), table.size(), true).failures, 0);
    TableCheck as_translation = check_program_texts(table.data(), table.size(), false);
    ASSERT_EQ(as_translation.failures, 1);
    EXPECT_EQ(as_translation.reports[0], "id 536: an empty text");
    table[71] = u"";
    // at(0) throws instead of reading past an empty report list.
    EXPECT_EQ(check_program_texts(table.data(), table.size(), true).reports.at(0), "id 71: an empty text");
}

// The ids are broken in the order 400, 12, 96, yet the reports come out by ascending id: the first
// report is id 12 and the last is id 400. The middle report, for id 96, is not checked here.
TEST(TableCheck, CountsEveryFailingIdAndReportsTheFirst) {
    std::vector<const char16_t*> table = translation_copy();
    table[400] = nullptr;
    table[12] = u"No graphics card found\nOpenCL driver missing?";  // a line feed for the tab
    table[96] = u"";
    TableCheck check = check_program_texts(table.data(), table.size(), false);
    EXPECT_EQ(check.failures, 3);
    EXPECT_EQ(check.first_failing_id, 12);
    ASSERT_EQ(check.reports.size(), 3u);
    EXPECT_EQ(check.reports[0], "id 12: a control character the English lacks");
    EXPECT_EQ(check.reports[2], "id 400: no text");
}

// The clean copy must pass first, so the single failure that follows comes only from filling the
// first free id.
TEST(TableCheck, IdsKeptFreeHoldNoText) {
    std::vector<const char16_t*> table = translation_copy();
    EXPECT_EQ(check_program_texts(table.data(), table.size(), false).failures, 0);
    table[TEXT_FREE_FIRST] = u"a text where none belongs";
    TableCheck check = check_program_texts(table.data(), table.size(), false);
    ASSERT_EQ(check.failures, 1);
    EXPECT_EQ(check.reports[0], "id " + std::to_string(TEXT_FREE_FIRST) + ": a text in an id kept free");
}

// A wrong length is one failure, and its report carries no "id" prefix.
TEST(TableCheck, ReportsATableOfTheWrongLength) {
    std::vector<const char16_t*> table = translation_copy();
    table.pop_back();
    TableCheck check = check_program_texts(table.data(), table.size(), false);
    ASSERT_EQ(check.failures, 1);
    const std::string ids = " texts where there are " + std::to_string(TEXT_COUNT) + " ids";
    EXPECT_EQ(check.reports[0], "the table has " + std::to_string(TEXT_COUNT - 1) + ids);
    // The first push only restores the full length, so the second push makes the table one text
    // too long.
    table.push_back(u"Draft.");
    table.push_back(u"one too many");
    EXPECT_EQ(check_program_texts(table.data(), table.size(), false).reports.at(0),
              "the table has " + std::to_string(TEXT_COUNT + 1) + ids);
}

// The English shared table has no draft note, so it passes whether or not it is checked as
// English.
TEST(TableCheck, ChecksTheSharedTextsTheSameWay) {
    std::vector<const char*> table = english_shared();
    EXPECT_EQ(check_shared_texts(table.data(), table.size(), true).failures, 0);
    EXPECT_EQ(check_shared_texts(table.data(), table.size(), false).failures, 0);
    table[14] = "%s closed unexpectedly several times.\n\nStart safely with %s?";  // lost its %d
    table[18] = "Save...";                                                         // lost its "&"
    TableCheck check = check_shared_texts(table.data(), table.size(), false);
    ASSERT_EQ(check.failures, 2);
    EXPECT_EQ(check.reports[0], "id 14: %-codes that differ from the English (each one, in the same order)");
    EXPECT_EQ(check.reports[1], "id 18: a different number of & mnemonics from the English");
    // Dropping the last entry leaves 65 of the 66 shared ids.
    table.resize(65);
    EXPECT_EQ(check_shared_texts(table.data(), table.size(), false).reports.at(0),
              "the table has 65 texts where there are 66 ids");
}

// "xx" is a language registered nowhere: without tables, with a set that
// lacks its shared texts, and with a whole set.
TEST(TableCheck, ALanguageWithoutTablesIsNotComplete) {
    // With no tables there is no single id at fault, so first_failing_id is -1.
    TableCheck none = check_tables("xx", nullptr, false);
    ASSERT_EQ(none.failures, 1);
    EXPECT_EQ(none.first_failing_id, -1);
    EXPECT_EQ(none.reports[0], "the tables of xx are not built in");

    std::vector<const char16_t*> program = translation_copy();
    // The fields are program texts, program count, shared texts and shared count. A null shared
    // table with count 0 is reported as a length failure, with "shared " put before the usual
    // message.
    const TextTables no_shared = {program.data(), program.size(), nullptr, 0};
    TableCheck half = check_tables("xx", &no_shared, false);
    ASSERT_EQ(half.failures, 1);
    EXPECT_EQ(half.reports[0], "shared the table has 0 texts where there are 66 ids");

    std::vector<const char*> shared = english_shared();
    program[71] = u"";
    const TextTables whole = {program.data(), program.size(), shared.data(), shared.size()};
    TableCheck one_empty = check_tables("xx", &whole, false);
    ASSERT_EQ(one_empty.failures, 1);
    EXPECT_EQ(one_empty.reports[0], "id 71: an empty text");
    // Any non-empty text with the English controls passes, even wording that is plainly not a
    // translation: the check compares structure, not meaning.
    program[71] = u"Fake Nearest Prime";
    EXPECT_EQ(check_tables("xx", &whole, false).failures, 0);
}

}  // namespace
