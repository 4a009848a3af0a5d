// The demo tour's player against a fake window and clock: the steps in
// fixed mode and their transcript, typing three characters a tick, the
// pauses, live steps, waiting for every result, the restart, and the lines
// the transcript leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/demo_tour.h"
#include "i18n/utf.h"

namespace {

// A window whose work takes work_ticks ticks after it starts; every call is
// recorded as "<ms> <call>", ms being the fake clock when it came.
class FakeHost : public DemoHost {
public:
    int now_ms = 0;
    int work_ticks = 2;
    int busy_ticks = 0;
    std::u16string number;
    std::u16string result;
    std::vector<std::string> calls;

    bool work_running() override {
        if (busy_ticks == 0) return false;
        --busy_ticks;
        return true;
    }
    void show_find() override { note("find screen"); }
    void set_number(const std::u16string& text) override {
        number = text;
        note("number " + utf16_to_utf8(text.c_str()));
    }
    void search() override {
        start("search " + utf16_to_utf8(number.c_str()));
        result = u"Nearest prime: " + number + u"\r\nSearched in 0.01 s\r\n\r\nUses 8 threads\r\n";
    }
    void count_range(const std::u16string& from, const std::u16string& to) override {
        start("count " + utf16_to_utf8(from.c_str()) + ".." + utf16_to_utf8(to.c_str()));
        result = u"Primes: 78,498\r\nTime: 3 ms\r\n";
    }
    void generate(int type_index, const std::u16string& size) override {
        start("generate " + std::to_string(type_index) + " " + utf16_to_utf8(size.c_str()));
        result = u"A prime";
    }
    std::u16string result_text() override { return result; }
    void log_line(const std::string& line) override { note("log " + line); }

private:
    void note(const std::string& call) { calls.push_back(std::to_string(now_ms) + " " + call); }
    void start(const std::string& call) {
        note(call);
        busy_ticks = work_ticks;
    }
};

// Ticks until the tour ends (at most max_ticks), advancing the fake clock.
int run_to_end(DemoTour& tour, FakeHost& host, int max_ticks = 100000) {
    for (int ticks = 1; ticks <= max_ticks; ++ticks) {
        const bool going = demo_tour_tick(tour, host);
        host.now_ms += tour.tick_ms;
        if (!going) return ticks;
    }
    return -1;
}

// The calls other than the log lines.
std::vector<std::string> actions(const FakeHost& host) {
    std::vector<std::string> out;
    for (const std::string& call : host.calls)
        if (call.find(" log ") == std::string::npos) out.push_back(call);
    return out;
}

TEST(DemoTour, FixedModePlaysEveryStepAtOnceAndRecordsEachResult) {
    const std::string script =
        "# comment\nfind 7\nlive generate 1 1024\nranges 1 100\ngenerate 2 64\nback\nnonsense 1\nfind 11\n";
    DemoTour tour;
    demo_tour_start(tour, script, true, true);
    FakeHost host;
    EXPECT_GT(run_to_end(tour, host), 0);
    EXPECT_TRUE(tour.ended);
    EXPECT_EQ(tour.tick_ms, DEMO_FIXED_TICK_MS);
    // Each work takes two ticks; the next step follows on the tick that takes the result,
    // and a step without a result (back, an unknown verb) takes a tick of its own.
    const std::vector<std::string> expected = {
        "0 find screen",   "0 number 7",      "0 search 7",    "60 count 1..100", "120 generate 2 64",
        "180 find screen", "220 find screen", "220 number 11", "220 search 11",
    };
    EXPECT_EQ(actions(host), expected);
    const std::string transcript =
        "== find 7\r\nNearest prime: 7\r\n\r\n"
        "== ranges 1 100\r\nPrimes: 78,498\r\n"
        "== generate 2 64\r\nA prime\r\n"
        "== find 11\r\nNearest prime: 11\r\n\r\n";
    EXPECT_EQ(tour.transcript, transcript);
    // Every played step is logged by its verb, the ignored one too.
    std::vector<std::string> logged;
    for (const std::string& call : host.calls)
        if (call.find(" log ") != std::string::npos) logged.push_back(call.substr(call.find("log ") + 4));
    const std::vector<std::string> verbs = {"demo: find", "demo: ranges",   "demo: generate",
                                            "demo: back", "demo: nonsense", "demo: find"};
    EXPECT_EQ(logged, verbs);
}

TEST(DemoTour, NoTranscriptWithoutOutOrOutsideFixedMode) {
    for (const bool fixed : {false, true}) {
        DemoTour tour;
        demo_tour_start(tour, "find 7\nranges 1 9\n", fixed, !fixed);
        FakeHost host;
        EXPECT_GT(run_to_end(tour, host), 0);
        EXPECT_EQ(tour.transcript, "") << "fixed " << fixed;
    }
}

TEST(DemoTour, TypesANumberThreeCharactersATickThenSearches) {
    const std::string number = "170141183460469231731687303715884105727";  // 39 digits: 13 ticks
    DemoTour tour;
    demo_tour_start(tour, "find " + number + "\n", false, true);
    FakeHost host;
    host.work_ticks = 0;
    EXPECT_GT(run_to_end(tour, host), 0);
    std::vector<std::string> expected = {"1500 find screen", "1500 number "};
    for (std::size_t n = 3, ms = 1600; n <= number.size(); n += 3, ms += 100)
        expected.push_back(std::to_string(ms) + " number " + number.substr(0, n));
    expected.push_back("2800 search " + number);  // on the tick the last three show
    EXPECT_EQ(actions(host), expected);
}

TEST(DemoTour, OutsideFixedModeStepsWaitForResultsAndPauseBetween) {
    DemoTour tour;
    demo_tour_start(tour, "ranges 1 9\nlive generate 3 512\n", false, false);
    FakeHost host;
    host.work_ticks = 5;  // the pair searches and factors keep it busy for half a second
    const int ticks = run_to_end(tour, host);
    // First step after 1.5 s; its result taken after 5 busy ticks (2.1 s); then 3.5 s until the next.
    const std::vector<std::string> expected = {"1500 count 1..9", "5600 generate 3 512"};
    EXPECT_EQ(actions(host), expected);
    EXPECT_EQ(tour.tick_ms, DEMO_TICK_MS);
    // The generate's result is taken at 6.2 s; the end comes 3.5 s after that.
    EXPECT_EQ((ticks - 1) * DEMO_TICK_MS, 9700);
}

TEST(DemoTour, PauseStepWaitsAndRecordsNothing) {
    DemoTour tour;
    demo_tour_start(tour, "pause 2000\nfind 5\n", true, true);
    FakeHost host;
    host.work_ticks = 0;
    EXPECT_GT(run_to_end(tour, host), 0);
    // Two seconds at 20 ms a tick after the pause step at 0.
    EXPECT_EQ(actions(host).at(0), "2020 find screen");
    EXPECT_EQ(tour.transcript, "== find 5\r\nNearest prime: 5\r\n\r\n");
    // A pause that is no number, or below zero, does not wait.
    for (const char* line : {"pause soon\nback\n", "pause -400\nback\n"}) {
        DemoTour quick;
        demo_tour_start(quick, line, true, true);
        FakeHost other;
        EXPECT_GT(run_to_end(quick, other), 0);
        EXPECT_EQ(actions(other), std::vector<std::string>{"20 find screen"}) << line;
    }
}

TEST(DemoTour, EmptyScriptEndsOnTheFirstStepAndRestartsAfterFourSeconds) {
    DemoTour tour;
    demo_tour_start(tour, "", true, true);
    FakeHost host;
    EXPECT_EQ(run_to_end(tour, host), 1);
    EXPECT_FALSE(demo_tour_tick(tour, host)) << "an ended tour stays ended";

    DemoTour again;
    demo_tour_start(again, "back\n", false, false);
    FakeHost second;
    ASSERT_GT(run_to_end(again, second), 0);
    demo_tour_restart(again);
    second.calls.clear();
    const int restart_at = second.now_ms;
    ASSERT_GT(run_to_end(again, second), 0);
    ASSERT_EQ(actions(second).size(), 1u);
    EXPECT_EQ(actions(second)[0], std::to_string(restart_at + DEMO_RESTART_MS) + " find screen");
}

TEST(DemoTour, TranscriptLeavesOutTimingsAndThreads) {
    struct Case {
        const char* line;
        bool dropped;
    } const cases[] = {
        {"Found in 0.02 s", true},
        {"(0.3 s) done", true},
        {"took 2 s, then", true},
        {"in 4 s here", true},
        {"12 ms", true},
        {"3 seconds", true},
        {"Time taken", true},
        {"Elapsed time: 3", true},
        {"primes per second", true},
        {"9,000/s", true},
        {"Uses 8 threads", true},
        {"Nearest prime: 7", false},
        {"Primes: 78,498", false},
        {"", false},
        {"gaps", false},
        {"is prime", false},
        {"2 s", true},
        {"runs", false},
    };
    for (const Case& c : cases) EXPECT_EQ(transcript_drops_line(c.line), c.dropped) << "\"" << c.line << "\"";
    std::string transcript;
    append_transcript_entry(transcript, "find 3", u"a\nb 1 s\r\nc\rd\r\n\r\n");
    EXPECT_EQ(transcript, "== find 3\r\na\r\nc\rd\r\n\r\n");
    append_transcript_entry(transcript, "back", u"");
    EXPECT_EQ(transcript, "== find 3\r\na\r\nc\rd\r\n\r\n== back\r\n");
}

}  // namespace
