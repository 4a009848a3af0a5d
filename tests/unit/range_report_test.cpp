// The range report: the plain text and the page of a count, long numbers
// named A and B, a range without primes, the list cut at 10,000 (text) and
// 2,000 (page), the size cap, Save List's outcome lines, and the messages
// for refused input and progress.
#include "range_run/range_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "page_dump.h"

namespace {

class RangeReport : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = current_language();
        set_language(lang_en_au);
    }
    void TearDown() override { set_language(previous_); }

    // A finished count of from..to with its time and threads fixed.
    static std::unique_ptr<RangeRun> counted(const char* from, const char* to) {
        auto run = std::make_unique<RangeRun>();
        const std::u16string a = utf8_to_utf16(from), b = utf8_to_utf16(to);
        RangeBounds bounds;
        EXPECT_EQ(range_read_bounds(a.data(), a.size(), b.data(), b.size(), bounds), RangeInput::ok);
        range_job_prepare(run->job, bounds.from, bounds.to, 2);
        range_job_run(run->job);
        EXPECT_TRUE(run->job.success);
        run->job.seconds = 0.25;
        return run;
    }
    static std::string text_of(const RangeRun& run) { return utf16_to_utf8(range_result_text(run).c_str()); }

    int previous_ = 0;
};

TEST_F(RangeReport, PlainTextOfOneToHundred) {
    std::string want =
        "PRIMES FROM 1 TO 100\r\n\r\n"
        "Primes:            25\r\n"
        "Twin prime pairs:  8  (p and p + 2 both in the range)\r\n"
        "Largest gap:       8, after 89\r\n"
        "First prime:       2\r\n"
        "Last prime:        97\r\n"
        "Expected:          about 30 (the integral of 1/ln t - the prime number theorem)\r\n"
        "Method:            segmented Sieve of Eratosthenes (exact), 2 threads, 0.250 s\r\n"
        "\r\n-------- The primes --------\r\n\r\n";
    for (int p :
         {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97})
        want += std::to_string(p) + "\r\n";
    EXPECT_EQ(text_of(*counted("1", "100")), want);
    // Typed the other way round, the same report.
    EXPECT_EQ(text_of(*counted("100", "1")), want);
}

TEST_F(RangeReport, PageOfOneToHundred) {
    const auto run = counted("1", "100");
    static ResultPage page;
    const std::u16string plain = range_result_page(page, *run);
    EXPECT_EQ(plain, range_result_text(*run));
    const std::vector<std::string> want = {
        "title 0 Primes from 1 to 100",
        "chip 1 25 primes",
        "chip 0 8 twin pairs",
        "chip 0 largest gap 8",
        "chip 0 2 threads · 0.250 s",
        "card-start 0 Summary",
        "field 0 Range | 100 numbers, from 1 to 100",
        "field 1 Primes | 25",
        "field 0 Twin prime pairs | 8  (p and p + 2, both in the range)",
        "field 0 Largest gap | 8, from 89 to the next prime",
        "field 0 First prime | 2",
        "field 0 Last prime | 97",
        "field 0 Expected | about 30 by the prime number theorem (the integral of 1 / ln t)",
        "field 0 Method | segmented Sieve of Eratosthenes (exact)",
        "card-end 0 ",
        "heading 0 The primes",
        "other 0 ",  // the columns of primes
    };
    EXPECT_EQ(page_dump::items(page), want) << page_dump::side_by_side(want, page_dump::items(page));
    // Each prime in a column as wide as "97" plus three blanks.
    EXPECT_EQ(utf16_to_utf8(page.items[16].long_text.c_str()).substr(0, 25), "2    3    5    7    11   ");
    EXPECT_EQ(page.items[16].long_text.size(), 25u * 5);
}

TEST_F(RangeReport, LongNumbersAreNamedAAndB) {
    // From has 46 digits: 61 characters grouped.
    const auto run = counted("1000000000000000000000000000000000000000000000",
                             "1000000000000000000000000000000000000000000900");
    static ResultPage page;
    range_result_page(page, *run);
    const std::vector<std::string> items = page_dump::items(page);
    EXPECT_EQ(items[0], "title 0 Primes in a range of 901 numbers near a 46-digit number");
    EXPECT_EQ(items[6], "field 0 Range | 901 numbers, from A to B");
    ASSERT_GT(run->job.totals.gap, 0u);
    EXPECT_EQ(items[9], "field 0 Largest gap | " + std::to_string(run->job.totals.gap) + " (from A + " +
                            std::to_string(run->job.totals.gap_start) + ")");
    const std::string text = text_of(*run);
    EXPECT_NE(
        text.find("Method:            sieve to small primes, then Baillie-PSW on each survivor, 2 threads"),
        std::string::npos)
        << text;
}

TEST_F(RangeReport, ARangeWithoutPrimesHasNoGapFirstLastOrList) {
    const auto run = counted("24", "28");
    EXPECT_EQ(text_of(*run),
              "PRIMES FROM 24 TO 28\r\n\r\n"
              "Primes:            0\r\n"
              "Twin prime pairs:  0  (p and p + 2 both in the range)\r\n"
              "Expected:          about 2 (the integral of 1/ln t - the prime number theorem)\r\n"
              "Method:            segmented Sieve of Eratosthenes (exact), 2 threads, 0.250 s\r\n");
    static ResultPage page;
    range_result_page(page, *run);
    const std::vector<std::string> items = page_dump::items(page);
    EXPECT_EQ(items[1], "chip 1 0 primes");
    for (const std::string& item : items) {
        EXPECT_EQ(item.find("gap"), std::string::npos) << item;
        EXPECT_EQ(item.find("First prime"), std::string::npos) << item;
        EXPECT_EQ(item.find("heading"), std::string::npos) << item;
    }
}

TEST_F(RangeReport, ListsAreCutAtTenThousandInTextAndTwoThousandOnThePage) {
    const auto run = counted("1", "1000000");
    const std::string text = text_of(*run);
    EXPECT_NE(text.find("-------- The primes (the first 10,000; Save List writes them all) --------"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n104729\r\n"), std::string::npos);  // the 10,000th prime
    EXPECT_EQ(text.find("104743"), std::string::npos);          // the 10,001st
    static ResultPage page;
    range_result_page(page, *run);
    const std::vector<std::string> items = page_dump::items(page);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[items.size() - 3], "heading 0 The first 2000 primes");
    EXPECT_EQ(items.back(),
              "note 0 File > Copy Result copies the first 10,000; Save List... writes every prime in the "
              "range to a "
              "text file.");
    const std::string columns = utf16_to_utf8(page.items[page.item_count - 2].long_text.c_str());
    EXPECT_EQ(columns.size(), 2000u * 9);  // "17,389" (the 2,000th) and three blanks
    EXPECT_EQ(columns.substr(columns.size() - 9), "17,389   ");
}

TEST_F(RangeReport, PlainTextStaysWithinTwoHundredThousandCharacters) {
    // Ten thousand listed primes of 300 digits (the report does not test them).
    auto run = std::make_unique<RangeRun>();
    BigNum from = bn_from_u64(1);
    for (int i = 0; i < 300; ++i) bn_mul_add_small(from, 10, 0);
    range_job_prepare(run->job, from, bn_add(from, bn_from_u64(100000)), 1);
    run->job.context.big = 1;
    run->job.success = true;
    run->job.totals.count = RANGE_LIST_MAX + 5;
    run->job.totals.listed = RANGE_LIST_MAX;
    for (int i = 0; i < RANGE_LIST_MAX; ++i) run->job.list[i] = static_cast<u64>(i);
    const std::u16string text = range_result_text(*run);
    EXPECT_LE(text.size(), 200000u);
    EXPECT_GT(text.size(), 198500u);
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");  // whole lines only
}

TEST_F(RangeReport, SaveListAndFailureLines) {
    const struct {
        bool save;
        ListOutcome outcome;
        RangeFailure failure;
        const char* want;
    } cases[] = {
        {true, ListOutcome::saved, RangeFailure::none,
         "Saved 1,234 primes to C:\\p.txt (one per line) in 0.25 s."},
        {true, ListOutcome::stopped, RangeFailure::none,
         "Stopped - 1,234 primes were written to C:\\p.txt before you cancelled."},
        {true, ListOutcome::failed, RangeFailure::none, "Could not write C:\\p.txt."},
        {true, ListOutcome::failed, RangeFailure::no_memory,
         "There was not enough memory to count the primes in this range."},
        {false, ListOutcome::failed, RangeFailure::none, "Counting cancelled."},
        {false, ListOutcome::failed, RangeFailure::no_table,
         "There was not enough memory to count the primes in this range."},
    };
    for (const auto& c : cases) {
        auto run = std::make_unique<RangeRun>();
        run->save = c.save;
        run->list.path = "C:\\p.txt";
        run->list.written.store(1234);
        run->list_outcome = c.outcome;
        run->job.failure = c.failure;
        run->job.seconds = 0.25;
        EXPECT_EQ(utf16_to_utf8(range_outcome_text(*run).c_str()), c.want);
        EXPECT_FALSE(range_has_result(*run));
    }
}

TEST_F(RangeReport, RefusedInput) {
    const std::u16string too_long = u"1" + std::u16string(1400, u' ');
    const std::u16string longest = u"1" + std::u16string(1399, u' ');
    const std::u16string over_4096_bits = u"0x1" + std::u16string(1024, u'0');
    const struct {
        std::u16string from, to;
        RangeInput want;
        const char* message;
    } cases[] = {
        {u"1", u"1,000,000", RangeInput::ok, nullptr},
        {longest, u"10", RangeInput::ok, nullptr},
        {u"", u"10", RangeInput::invalid,
         "Enter two whole numbers: From and To (decimal, or 0x hex, 0b binary, 0o octal)."},
        {u"1", u"12x", RangeInput::invalid, nullptr},
        {u"1", over_4096_bits, RangeInput::too_large, "The numbers must be below 2^4096."},
        {too_long, u"10", RangeInput::too_long, "From and To can each be up to 1,400 characters long."},
        {u"10", too_long, RangeInput::too_long, nullptr},
        {u"18446744073709551616", u"18446744073719551615", RangeInput::ok, nullptr},  // 2^64 + 9,999,999
        {u"18446744073709551616", u"18446744073719551616", RangeInput::too_wide,
         "Above 2^64 a range can be up to 10,000,000 wide (each number there needs a Baillie-PSW test)."},
        {u"18446744073719551616", u"18446744073709551616", RangeInput::too_wide, nullptr},  // swapped
        // 2^64 + 5 wide: its low 64 bits alone would read as 5.
        {u"0", u"18446744073709551621", RangeInput::too_wide, nullptr},
        {u"0", u"18446744073709551615", RangeInput::ok, nullptr},
    };
    for (const auto& c : cases) {
        RangeBounds b;
        EXPECT_EQ(range_read_bounds(c.from.data(), c.from.size(), c.to.data(), c.to.size(), b), c.want)
            << utf16_to_utf8(c.from.c_str()) << " .. " << utf16_to_utf8(c.to.c_str());
        if (c.message != nullptr) {
            EXPECT_EQ(utf16_to_utf8(range_input_message(c.want).c_str()), c.message);
        }
    }
}

TEST_F(RangeReport, ProgressTexts) {
    auto run = std::make_unique<RangeRun>();
    run->save = true;
    run->width = 200;
    run->list.last_offset.store(50);
    run->list.written.store(12345);
    EXPECT_EQ(utf16_to_utf8(range_progress_text(*run).c_str()),
              "Writing the primes to the file... 25%\r\n\r\n12,345 primes written so far.\r\n\r\n(Esc or "
              "Cancel to stop)");
    run->save = false;
    run->chunk_count = 8;
    run->job.finished_chunks.store(2);
    EXPECT_EQ(utf16_to_utf8(range_progress_text(*run).c_str()),
              "Counting the primes... 25%\r\n\r\n(Esc or Cancel to stop)");
}

}  // namespace
