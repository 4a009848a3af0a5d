// The speed test's known answers against primesieve, and every CPU method
// through the engine ending exactly on them at sizes 0 and 1, on one thread
// and on all threads; then `quorvel bench` as a user runs it.
#include <gtest/gtest.h>

#include <primesieve.hpp>
#include <string>

#include "cli_run.h"
#include "speedtest/core_table.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_engine.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr int CPU_METHODS[] = {0, 1, 2, 3, 4, 5, 7};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

TEST(SpeedEngineOracle, TheKnownAnswersAreThePrimesieveFigures) {
    for (int size : {0, 1}) {
        const KnownAnswer& k = known_answer(size);
        primesieve::iterator it;
        u128 sum = 0;
        u64 p = 0;
        for (u64 i = 0; i < k.target; ++i) {
            p = it.next_prime();
            sum += p;
        }
        EXPECT_EQ(p, k.last) << size;
        EXPECT_TRUE(sum == k.sum) << size;
    }
    // Sizes 2 and 3 take minutes: bench_speed_engine check 23 compares them.
}

void expect_known_answer(SpeedEngine& engine, int size, int method, int threads) {
    SpeedTestJob job;
    speed_job_clear(job);
    job.size = size;
    job.threads = threads;
    const std::string name = std::string(method_short_name(method)) + ", size " + std::to_string(size) +
                             ", threads " + std::to_string(threads);
    ASSERT_EQ(run_method(engine, job, method, 0, 1000), 1) << name;
    const KnownAnswer& k = known_answer(size);
    EXPECT_EQ(job.passed[method], 1) << name;
    EXPECT_EQ(job.last[method], k.last) << name;
    EXPECT_EQ(job.count[method], k.target) << name;
    EXPECT_TRUE(job.sum[method] == k.sum) << name;
    EXPECT_EQ(job.tested[method] == 0, method == METHOD_SIEVE) << name;
}

// Every available CPU method passes at size 0 with one thread and with all.
// Under the sanitizers (about ten times slower) the one-number-at-a-time
// methods 1 to 3 are left to the native run, and the rest run on all threads.
TEST(SpeedEngineOracle, EveryMethodEndsOnTheKnownAnswerAtSize0) {
    SpeedEngine engine;
    const int all = logical_thread_count();
    for (int method : CPU_METHODS) {
        if (!method_available(method)) continue;
        if (SANITIZED && method <= METHOD_ONE_ROUND) continue;
        for (int threads : {1, all}) {
            if (SANITIZED && threads == 1 && all > 1) continue;
            expect_known_answer(engine, 0, method, threads);
        }
    }
}

// Size 1 (10^8 primes) with the sieve and the fastest method here; every
// method at size 1 is checked by bench_speed_engine check (minutes per
// method on two cores for the scalar ones).
TEST(SpeedEngineOracle, TheSieveAndTheFastestMethodEndOnTheKnownAnswerAtSize1) {
    if (SANITIZED) GTEST_SKIP() << "size 1 runs natively";
    SpeedEngine engine;
    for (int method : {static_cast<int>(METHOD_SIEVE), fastest_method(1)})
        for (int threads : {1, logical_thread_count()}) expect_known_answer(engine, 1, method, threads);
}

TEST(SpeedEngineOracle, QuorvelBenchPrintsThePassedResult) {
    const cli_run::Run r =
        cli_run::quorvel({"bench", "--size", "0", "--method", "8", "--threads", "1", "--no-history"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("SPEED TEST - first 10,000,000 primes\n\nTest settings:\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Method:            Sieve of Eratosthenes (reference - not Miller-Rabin)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("10,000,000th prime: 179,424,673\nSum of primes:     870,530,414,842,019\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Check:             PASSED - matches the known last prime and sum\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Threads used:      1 thread of "), std::string::npos) << r.out;

    const cli_run::Run j = cli_run::quorvel({"bench", "--size", "0", "--json", "--no-history"});
    EXPECT_EQ(j.exit_code, 0) << j.err;
    EXPECT_EQ(cli_run::json_field(j.out, "target"), "10000000") << j.out;
    EXPECT_NE(j.out.find("\"last\":\"179424673\",\"sum\":\"870530414842019\",\"count\":\"10000000\""),
              std::string::npos)
        << j.out;
    EXPECT_NE(j.out.find("\"passed\":true"), std::string::npos) << j.out;
}

TEST(SpeedEngineOracle, QuorvelBenchRefusesBadOptionsAndStopsOnCtrlC) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"bench", "--size", "4"}, "--size takes 0, 1, 2 or 3"},
        {{"bench", "--method", "9"}, "--method takes 1-8, fastest or all"},
        {{"bench", "--method", "7"}, "That method needs"},  // the card: never prepared here
        {{"bench", "--threads", "0"}, "--threads takes 1 to 256"},
        {{"bench", "--threads"}, "--threads takes 1 to 256"},
        {{"bench", "extra"}, "usage: bench"},
    };
    for (const Case& c : cases) {
        const cli_run::Run r = cli_run::quorvel(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Basic at 10^9 primes runs for minutes: the interrupt stops it at once.
    const cli_run::Run r = cli_run::quorvel({"bench", "--size", "2", "--method", "1"}, 300);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("Speed test cancelled."), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

}  // namespace
