// The single-run result page and plain text from made-up jobs: while it
// runs, passed, failed, the sieve, and a cancelled run; the machine's own
// texts (processor, features, threads) are replaced by placeholders so the
// golden texts hold on any computer.
#include "speed_run/speed_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "pages/page_text.h"
#include "speed_run/speed_report.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

// Construct one at the start of a test so texts come in language 0, the one the golden strings are
// written in.
struct English {
    English() { set_language(0); }
};

void replace_all(std::string& s, const std::string& what, const std::string& with) {
    // An empty search text would match at every position and the loop would never end.
    if (what.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// The machine's texts as placeholders: <cpu>, <features>, <threads>, <logical>, <cores>.
std::string machine_free(const std::u16string& text, int threads) {
    std::string s = utf16_to_utf8(text.c_str());
    replace_all(s, utf16_to_utf8(thread_description(threads).c_str()), "<threads>");
    replace_all(s, utf16_to_utf8(cpu_name_text().c_str()), "<cpu>");
    replace_all(s, utf16_to_utf8(cpu_feature_text().c_str()), "<features>");
    // The logical thread and core counts appear as " of L (C cores)" after the thread text on the
    // settings and method lines.
    replace_all(
        s, " of " + std::to_string(logical_thread_count()) + " (" + std::to_string(core_count()) + " cores)",
        " of <logical> (<cores> cores)");
    return s;
}

SpeedTextContext context() {
    // The program name and version end up on the Program line of the settings card.
    return SpeedTextContext{u"Quorvel", u"3.19.0", false};
}

// A finished single run of `method` at `size` with the known answer (or one
// prime short of it when it failed).
std::unique_ptr<SpeedTestJob> made_up_job(int size, int method, int chosen, bool passed) {
    auto made = std::make_unique<SpeedTestJob>();
    SpeedTestJob& job = *made;
    // Cleared first so every method but the one set below has no result.
    speed_job_clear(job);
    const KnownAnswer& known = known_answer(size);
    job.size = size;
    job.threads = 2;
    // chosen is what the settings asked for and shown_method what ran; with SPEED_FASTEST the
    // settings card reads Fastest available -> and the method's short name.
    job.method = chosen;
    job.shown_method = method;
    job.started = LocalDateTime{2026, 12, 14, 1, 2, 3};
    job.ran[method] = 1;
    job.passed[method] = passed ? 1 : 0;
    job.seconds[method] = 2.5;
    job.count[method] = known.target;
    // Count and sum still match the known answer, so only the last prime makes the failed run
    // differ.
    job.last[method] = passed ? known.last : known.last - 2;
    job.sum[method] = known.sum;
    // The sieve tests no candidates, which the page shows as none (sieve).
    job.tested[method] = method == METHOD_SIEVE ? 0 : 123'456'789;
    return made;
}

std::string page_of(const SpeedTestJob& job, bool running) {
    auto page = std::make_unique<ResultPage>();
    if (running)
        build_speed_running_page(*page, job, context());
    else
        build_speed_final_page(*page, job, context());
    // The page is flattened to plain text and the machine's texts masked, so it can be compared
    // with fixed strings.
    return machine_free(page_plain_text(*page), job.threads);
}

// The settings card for size 2 with Fastest available chosen, shared by the running and final
// pages; it ends with a blank line.
const char SETTINGS_CARD_SIZE2_FASTEST[] =
    "Test settings\r\n"
    "Primes to find: First 1,000,000,000\r\n"
    "Method: Fastest available -> 1 round, 4 at once\r\n"
    "Threads: <threads> of <logical> (<cores> cores)\r\n"
    "Graphics card: Off - CPU only\r\n"
    "Arithmetic: chosen per block - 32-bit below 2^31, 64-bit above (91% of the range)\r\n"
    "Certainty: Standard (Baillie-PSW) (applies to prime searches, not this test)\r\n"
    "Program: Quorvel v3.19.0, run 2026-12-14 01:02:03\r\n"
    "\r\n";

}  // namespace

TEST(SpeedPage, WhileRunningItNamesTheMethodAndHowToStop) {
    English english;
    // Size 2 is the first 1,000,000,000 primes, which reach above 2^31.
    const auto made = made_up_job(2, METHOD_FOUR_AT_ONCE, SPEED_FASTEST, true);
    const SpeedTestJob& job = *made;
    EXPECT_EQ(page_of(job, true),
              std::string("Speed test – first 1,000,000,000 primes\r\n"
                          "<cpu>  ·  <features>  ·  <threads>\r\n"
                          "Running: 1 MR round + table, testing 4 numbers at once (interleaved) ...\r\n"
                          "Esc or Cancel Speed Test stops the test.\r\n") +
                  SETTINGS_CARD_SIZE2_FASTEST);
    EXPECT_EQ(machine_free(speed_running_text(job, METHOD_FOUR_AT_ONCE), job.threads),
              "Speed test running: first 1,000,000,000 primes, <threads>\r\n"
              "Method:   ... testing 4 numbers at once (interleaved) ...");
}

TEST(SpeedPage, APassedRunAboveTwoToThe31) {
    English english;
    const auto made = made_up_job(2, METHOD_FOUR_AT_ONCE, SPEED_FASTEST, true);
    // The figures follow from the job: 1,000,000,000 primes over 2.5 s is 400,000,000 per second,
    // and the last prime 22,801,763,489 over 2.5 s is 9,120,705,395.6, shown as 9,120,705,396
    // numbers per second.
    EXPECT_EQ(page_of(*made, false),
              std::string("Speed test – first 1,000,000,000 primes\r\n"
                          "<cpu>  ·  <features>  ·  <threads>\r\n"
                          "PASSED – the last prime and the sum of all the primes match the known values\r\n"
                          "Elapsed time: 2.500 s\r\n"
                          "Primes per second: 400,000,000\r\n"
                          "Numbers per second: 9,120,705,396\r\n"
                          "Candidates tested: 123,456,789\r\n"
                          "Result\r\n"
                          "1,000,000,000th prime: 22,801,763,489\r\n"
                          "Sum of the primes: 11,138,479,445,180,240,497\r\n"
                          "\r\n"
                          "Method\r\n"
                          "Method: 1 MR round + table, testing 4 numbers at once (interleaved)\r\n"
                          "Above 2^31: 1 round, 4 at once, 64-bit Montgomery + table to 2^38\r\n"
                          "Threads used: <threads> of <logical> (<cores> cores)\r\n"
                          "CPU: <cpu> (<features>)\r\n"
                          "\r\n") +
                  SETTINGS_CARD_SIZE2_FASTEST +
                  "Tip: Benchmark > Compare All Methods (Shift+F5) times every method side by side.\r\n");
    auto page = std::make_unique<ResultPage>();
    build_speed_final_page(*page, *made, context());
    // Item 2, after the title and machine line, is the banner; a passed run gives it the good
    // tone.
    EXPECT_EQ(page->items[2].kind, PageKind::banner);
    EXPECT_EQ(page->items[2].tone, TONE_GOOD);
}

// A failed run of the sieve, chosen, below 2^31: the bad banner, "none
// (sieve)", no Above 2^31 row, the sieve's note; and the plain text agrees.
TEST(SpeedPage, AFailedSieveRunBelowTwoToThe31) {
    English english;
    // Size 0 stays below 2^31, so there is no Above 2^31 row and the arithmetic is 32-bit
    // throughout.
    const auto made = made_up_job(0, METHOD_SIEVE, METHOD_SIEVE, false);
    const std::string page = page_of(*made, false);
    EXPECT_NE(page.find("\r\nFAILED – the result does not match the known values\r\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("Candidates tested: none (sieve)\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("10,000,000th prime: 179,424,671\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("Method: Sieve of Eratosthenes (reference - not Miller-Rabin)\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Method: Sieve (reference, not MR) (chosen)\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("Arithmetic: 32-bit throughout (every number is below 2^31)\r\n"), std::string::npos)
        << page;
    EXPECT_EQ(page.find("Above 2^31"), std::string::npos) << page;
    EXPECT_EQ(page.find("PASSED"), std::string::npos) << page;
    // The sieve's note is the final line, where the passed run above ends with the Compare All
    // Methods tip.
    EXPECT_TRUE(page.ends_with("This is the reference sieve, not a Miller-Rabin method.\r\n")) << page;

    // The plain-text report of the same run must agree with the page on the failed check and the
    // sieve note.
    const std::string plain = machine_free(speed_single_text(*made, context()), made->threads);
    EXPECT_NE(plain.find("Check:             FAILED - does not match known values\r\n"), std::string::npos)
        << plain;
    EXPECT_TRUE(plain.ends_with("Note: this is the reference sieve, not a Miller-Rabin method.")) << plain;
}

// Cancelled, or ended without a result: no page of figures, the one line.
TEST(SpeedPage, ACancelledRunSaysSoAndNothingElse) {
    English english;
    auto run = std::make_unique<SpeedRun>();
    speed_job_clear(run->job);
    run->job.shown_method = METHOD_FOUR_AT_ONCE;
    run->job.cancelled = 1;
    // A cancelled job with no results gives the cancelled outcome and only the one line.
    EXPECT_EQ(speed_outcome(*run), SpeedOutcome::cancelled);
    EXPECT_EQ(utf16_to_utf8(speed_outcome_text(*run).c_str()), "Speed test cancelled.");
}
