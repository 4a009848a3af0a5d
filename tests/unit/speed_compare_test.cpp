// Compare All's figures and table from made-up jobs: the baseline, the
// fastest Miller-Rabin method (ties keep the lower number, the sieve never
// counts), each row's state while the job runs and after it, a failed
// method, and the summary lines.
#include <gtest/gtest.h>

#include <memory>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "pages/page_text.h"
#include "speed_run/compare_page.h"
#include "speed_run/compare_report.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

// Availability check for a machine without AVX2, AVX-512 or a graphics card: only those three
// methods answer false. That is why their rows read "not supported on this CPU".
bool no_vectors(int method) {
    return method != METHOD_AVX2 && method != METHOD_AVX512 && method != METHOD_GRAPHICS;
}
// Fastest-method callback for speed_method_list. It names the four-at-once method whatever it is
// asked.
int four_at_once(int) {
    return METHOD_FOUR_AT_ONCE;
}

// A Compare All run on a computer without AVX2, AVX-512 or a card.
std::unique_ptr<SpeedRun> made_up_run(int size) {
    auto run = std::make_unique<SpeedRun>();
    run->compare_all = true;
    run->job.size = size;
    run->job.threads = 1;
    run->job.method = SPEED_COMPARE_ALL;
    // A fixed start time keeps the page footer text predictable, so the page test can match it
    // exactly.
    run->job.started = LocalDateTime{2026, 5, 6, 7, 8, 9};
    // speed_method_list fills both the run list and job.skipped. At size 3 it skips methods 0, 1
    // and 2 as too slow, which the running-table test depends on.
    run->list_count =
        speed_method_list(size, SPEED_COMPARE_ALL, no_vectors, four_at_once, run->list, run->job.skipped);
    return run;
}

// Marks a method as run with the given time and the known count and sum. By default the method
// passed.
void finish(SpeedRun& run, int method, double seconds, bool passed = true) {
    const KnownAnswer& known = known_answer(run.job.size);
    run.job.ran[method] = 1;
    run.job.passed[method] = passed ? 1 : 0;
    run.job.seconds[method] = seconds;
    // A failing method reports a last prime two below the known one, so its result really
    // disagrees with the known answer, not just its passed flag.
    run.job.last[method] = passed ? known.last : known.last - 2;
    run.job.sum[method] = known.sum;
    run.job.count[method] = known.target;
}

// The table and what follows it (the lines above name this computer).
std::string table_of(const SpeedRun& run, int running) {
    // A running value of -1 means no method is in progress, which is how every finished table is
    // asked for. compare_text returns UTF-16, so it is turned into UTF-8 for comparing with the
    // literals.
    const std::string all = utf16_to_utf8(compare_text(run, running, SpeedTextContext{}).c_str());
    // The table is cut at its header row so the machine-specific lines above it stay out of the
    // exact comparisons. If the header is missing, the whole text comes back, so a failure shows
    // everything.
    const std::size_t at = all.find("  Method  ");
    return at == std::string::npos ? all : all.substr(at);
}

// Sets language 0 on construction so every expected string below is the English text. Each test
// builds one before any text is made.
struct English {
    English() { set_language(0); }
};

}  // namespace

// Methods 1 and 2 tie at 2.0 s and the lower number wins. The sieve at 0.5 s is the quickest run,
// so it sets smallest_seconds but is never the fastest. All five finished methods count as passed,
// the sieve included.
TEST(CompareAll, FiguresKeepTheLowerMethodOnATieAndNeverCountTheSieve) {
    English english;
    auto run = made_up_run(0);
    finish(*run, 0, 8.0);
    finish(*run, 1, 2.0);
    finish(*run, 2, 2.0);
    finish(*run, 3, 2.5);
    finish(*run, 7, 0.5);
    const CompareFigures f = compare_figures(*run);
    EXPECT_EQ(f.baseline, 0);
    EXPECT_DOUBLE_EQ(f.baseline_seconds, 8.0);
    EXPECT_EQ(f.fastest, 1);
    EXPECT_DOUBLE_EQ(f.smallest_seconds, 0.5);
    EXPECT_EQ(f.passed, 5);
    EXPECT_EQ(f.failed, 0);
}

// Speed-ups are the baseline's 8.0 s over each time: 8/4 = 2.0x, 8/2 = 4.0x, 8/1 = 8.0x, 8/0.5 =
// 16.0x. The failed method keeps its time and speed-up but reads FAILED. The sieve line compares
// 1.0 s with 0.5 s, giving 2.00x.
TEST(CompareAll, TheFinishedTableWithAFailedMethodAndTheSieveFaster) {
    English english;
    auto run = made_up_run(0);
    finish(*run, 0, 8.0);
    finish(*run, 1, 4.0);
    finish(*run, 2, 2.0, false);
    finish(*run, 3, 1.0);
    finish(*run, 7, 0.5);
    EXPECT_EQ(table_of(*run, -1),
              "  Method                                   Time  Speed-up  Check\r\n"
              "  Basic, 3 rounds, 64-bit               8.000 s      1.0x  PASSED\r\n"
              "  Pre-sieve, 3 rounds interleaved       4.000 s      2.0x  PASSED\r\n"
              "  Pre-sieve, 1 round + table            2.000 s      4.0x  FAILED\r\n"
              "  1 round, 4 at once                    1.000 s      8.0x  PASSED\r\n"
              "  1 round, AVX2 x32                  (not supported on this CPU)\r\n"
              "  1 round, AVX-512 x64               (not supported on this CPU)\r\n"
              "  1 round, GPU (OpenCL)              (not supported on this CPU)\r\n"
              "  Sieve (reference, not MR)             0.500 s     16.0x  PASSED\r\n"
              "\r\n"
              "Fastest Miller-Rabin: 1 round, 4 at once - 8.0x faster than Basic.\r\n"
              "Reference sieve: 2.00x faster than the fastest Miller-Rabin method.\r\n"
              "10,000,000th prime: 179,424,673   Sum: 870,530,414,842,019\r\n");
}

// With Basic skipped, the first method that ran, four-at-once, becomes the baseline, so its own
// speed-up is 1.0x. With the sieve still running, no summary follows the table.
TEST(CompareAll, WhileRunningRowsSayRunningAndWaitingAndNoSummaryIsGiven) {
    English english;
    auto run = made_up_run(3);  // 10^10: methods 0, 1 and 2 are skipped
    finish(*run, 3, 100.0);
    EXPECT_EQ(table_of(*run, METHOD_SIEVE),
              "  Method                                   Time  Speed-up  Check\r\n"
              "  Basic, 3 rounds, 64-bit            (skipped at this size - too slow; run it on its own via "
              "Method)\r\n"
              "  Pre-sieve, 3 rounds interleaved    (skipped at this size - too slow; run it on its own via "
              "Method)\r\n"
              "  Pre-sieve, 1 round + table         (skipped at this size - too slow; run it on its own via "
              "Method)\r\n"
              "  1 round, 4 at once                  100.000 s      1.0x  PASSED\r\n"
              "  1 round, AVX2 x32                  (not supported on this CPU)\r\n"
              "  1 round, AVX-512 x64               (not supported on this CPU)\r\n"
              "  1 round, GPU (OpenCL)              (not supported on this CPU)\r\n"
              "  Sieve (reference, not MR)          running...\r\n");
    EXPECT_EQ(compare_figures(*run).baseline, METHOD_FOUR_AT_ONCE);

    // Cancelled before the sieve: its row says "-", and the summary stands on what ran.
    run->job.cancelled = 1;
    // Once cancelled with nothing running, the sieve row drops "running..." for "-". The summary
    // is built only from what finished, so four-at-once is measured against itself. There is no
    // sieve line because the sieve never ran.
    const std::string cancelled = table_of(*run, -1);
    EXPECT_NE(cancelled.find("  Sieve (reference, not MR)                   -\r\n"), std::string::npos)
        << cancelled;
    EXPECT_NE(
        cancelled.find("Fastest Miller-Rabin: 1 round, 4 at once - 1.0x faster than 1 round, 4 at once.\r\n"),
        std::string::npos)
        << cancelled;
    EXPECT_EQ(cancelled.find("Reference sieve:"), std::string::npos) << cancelled;
}

// Nothing has finished at size 1. The running method says "running...", the rest say "waiting",
// and no fastest method exists (-1).
TEST(CompareAll, NothingRanGivesNoSummaryAndNoSpeedUps) {
    English english;
    auto run = made_up_run(1);
    const std::string table = table_of(*run, METHOD_BASIC);
    EXPECT_NE(table.find("  Basic, 3 rounds, 64-bit            running...\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("  Pre-sieve, 3 rounds interleaved       waiting\r\n"), std::string::npos) << table;
    EXPECT_EQ(table_of(*run, -1).find("Fastest"), std::string::npos);
    EXPECT_EQ(compare_figures(*run).fastest, -1);
}

// Here the sieve takes 2.0 s against the fastest Miller-Rabin method's 1.0 s, so the page reports
// it 2.00x slower. The quickest bar is then four-at-once, not the sieve.
TEST(CompareAllPage, AFailedMethodGivesTheBadBannerAndTheFastestIsHighlighted) {
    English english;
    auto run = made_up_run(0);
    finish(*run, 0, 8.0);
    finish(*run, 1, 4.0);
    finish(*run, 2, 2.0, false);
    finish(*run, 3, 1.0);
    finish(*run, 7, 2.0);
    auto page = std::make_unique<ResultPage>();
    SpeedTextContext context;
    context.program = u"Quorvel";
    context.version = u"3.19.0";
    build_compare_page(*page, *run, -1, context);
    const std::string plain = utf16_to_utf8(page_plain_text(*page).c_str());
    // rfind from position 0 matches only at the start, so this checks that the page's plain text
    // begins with the title line.
    EXPECT_EQ(plain.rfind("Speed test – all methods, first 10,000,000 primes\r\n", 0), 0u) << plain;
    EXPECT_NE(plain.find("1 method FAILED the check"), std::string::npos) << plain;
    // The two unavailable methods give different reasons: AVX2 is unsupported, while the graphics
    // method names the missing card selection.
    EXPECT_NE(plain.find("1 round, AVX2 x32  not supported on this CPU"), std::string::npos) << plain;
    EXPECT_NE(plain.find("1 round, GPU (OpenCL)  no graphics card selected (Options)"), std::string::npos)
        << plain;
    EXPECT_NE(plain.find("Pre-sieve, 1 round + table  2.000 s  4.0x  FAILED"), std::string::npos) << plain;
    EXPECT_NE(plain.find("1 round, 4 at once – 8.0x faster than Basic"), std::string::npos) << plain;
    EXPECT_NE(plain.find("2.00x slower than the fastest Miller-Rabin method"), std::string::npos) << plain;
    EXPECT_NE(plain.find("179,424,673"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Quorvel v3.19.0, run 2026-05-06 07:08:09"), std::string::npos) << plain;
    int highlighted = -1;
    // highlighted stays -1 if no bar row is highlighted, holds the index for exactly one, and
    // becomes -2 on a second. The ASSERT_GE therefore fails on none or several.
    for (int i = 0; i < page->item_count; ++i)
        if (page->items[i].kind == PageKind::bar_row && page->items[i].highlight != 0)
            highlighted = highlighted == -1 ? i : -2;
    ASSERT_GE(highlighted, 0);
    EXPECT_EQ(utf16_to_utf8(page->items[highlighted].label), "1 round, 4 at once");
    EXPECT_DOUBLE_EQ(page->items[highlighted].bar, 1.0);  // the quickest run, sieve included

    // While it runs: the info banner, no summary, no highlight.
    build_compare_page(*page, *run, METHOD_SIEVE, context);
    const std::string running = utf16_to_utf8(page_plain_text(*page).c_str());
    EXPECT_NE(running.find("Running: Sieve"), std::string::npos) << running;
    EXPECT_EQ(running.find("Fastest Miller-Rabin"), std::string::npos) << running;
}

// Only four-at-once (1.0 s) and the sieve (0.25 s) ran. Both passed, so the banner counts 2. The
// sieve is 1.0 / 0.25 = 4.00x faster than the fastest method.
TEST(CompareAllPage, EveryMethodPassedAndNothingRan) {
    English english;
    auto run = made_up_run(0);
    finish(*run, 3, 1.0);
    finish(*run, 7, 0.25);
    auto page = std::make_unique<ResultPage>();
    build_compare_page(*page, *run, -1, SpeedTextContext{});
    std::string plain = utf16_to_utf8(page_plain_text(*page).c_str());
    EXPECT_NE(plain.find("All 2 methods PASSED – every one found the same last prime and sum"),
              std::string::npos)
        << plain;
    EXPECT_NE(plain.find("Basic, 3 rounds, 64-bit  not run"), std::string::npos) << plain;
    EXPECT_NE(plain.find("4.00x faster than the fastest"), std::string::npos) << plain;
    // No baseline time: the summary names the fastest alone and no speed-up is given.
    EXPECT_NE(plain.find("1 round, 4 at once  1.000 s  -  PASSED"), std::string::npos) << plain;

    // A fresh run where nothing finished, built into the reused page. No row may say PASSED and no
    // summary section may appear.
    auto idle = made_up_run(0);
    build_compare_page(*page, *idle, -1, SpeedTextContext{});
    plain = utf16_to_utf8(page_plain_text(*page).c_str());
    EXPECT_EQ(plain.find("PASSED"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Summary"), std::string::npos) << plain;
}
