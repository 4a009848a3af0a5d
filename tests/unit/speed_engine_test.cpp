// The speed-test engine on stand-in scans (so every case runs in moments,
// under the sanitizers and under wine too): batch sizing, in-order
// collection under random delays, the exact end at block and batch edges,
// a method that undercounts, a stop mid-run, the graphics-card failure path,
// the method list, and the worker pool's placement on a made-up core table.
#include "speedtest/speed_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <vector>

#include "i18n/text.h"
#include "i18n/utf.h"
#include "speed_run/speed_report.h"
#include "speed_run/speed_run.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr int SIZE0 = 0;
constexpr u64 BLOCK = 65536;

// ---- A stand-in scan: block b holds block_primes(b) "primes", the numbers
// lo + 1, lo + 3, ... (the engine only adds what the scan reports).
std::vector<u64> g_block_primes;  // per block; blocks past the end hold `g_default_primes`
u64 g_default_primes = 3700;
std::atomic<int> g_scan_sleep_us{0};

u64 block_primes(u64 block) {
    return block < g_block_primes.size() ? g_block_primes[block] : g_default_primes;
}

BlockTally fake_scan(u64 lo, u64 hi, u64 target, int, ScanScratch*) {
    BlockTally t;
    for (u64 b = lo / BLOCK; b < hi / BLOCK; ++b) {
        if (const int us = g_scan_sleep_us.load(); us > 0) sleep_ms(us / 1000 > 0 ? us / 1000 : 1);
        u64 c = block_primes(b);
        if (target != 0 && t.count + c > target) c = target - t.count;
        const u64 base = b * BLOCK;
        t.count += c;
        t.sum += c * base + c * c;  // (base + 1) + (base + 3) + ... : c terms
        t.tested += 2 * c;
        if (c > 0) t.last = base + 2 * c - 1;
        if (target != 0 && t.count == target) break;
    }
    return t;
}

// What the engine must find with fake_scan: the blocks added in order up to N.
struct Expected {
    u64 last = 0, count = 0, tested = 0;
    u128 sum = 0;
};
Expected expected_fake(u64 n, u64 blocks) {
    Expected e;
    for (u64 b = 0; b < blocks && e.count < n; ++b) {
        const u64 c = std::min(block_primes(b), n - e.count);
        e.count += c;
        e.sum += static_cast<u128>(c) * (b * BLOCK) + c * c;
        e.tested += 2 * c;
        if (c > 0) e.last = b * BLOCK + 2 * c - 1;
    }
    return e;
}

class SpeedEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_block_primes.clear();
        g_default_primes = 3700;
        g_scan_sleep_us.store(0);
    }
    static void fake(SpeedEngine& e, int pool = 4) {
        e.scan = fake_scan;
        e.pool_size = pool;
    }
    static void prepare(SpeedTestJob& job, int threads) {
        speed_job_clear(job);
        job.size = SIZE0;
        job.threads = threads;
    }
};

TEST_F(SpeedEngineTest, KnownAnswersHoldTheTableRows) {
    struct Row {
        int size;
        u64 n, last;
        const char* sum;
    };
    const Row rows[] = {
        {0, 10'000'000ull, 179'424'673ull, "870530414842019"},
        {1, 100'000'000ull, 2'038'074'743ull, "99262851056183695"},
        {2, 1'000'000'000ull, 22'801'763'489ull, "11138479445180240497"},
        {3, 10'000'000'000ull, 252'097'800'623ull, "1234379338586942892505"},
        {7, 100'000'000ull, 2'038'074'743ull, "99262851056183695"},  // out of range: the default row
    };
    for (const Row& r : rows) {
        const KnownAnswer& k = known_answer(r.size);
        EXPECT_EQ(k.target, r.n) << r.size;
        EXPECT_EQ(k.last, r.last) << r.size;
        std::string digits;
        for (u128 v = k.sum; v != 0; v /= 10) digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
        EXPECT_EQ(digits, r.sum) << r.size;
    }
}

TEST_F(SpeedEngineTest, BatchSizeKeepsAboutSixteenBatchesPerThread) {
    struct Case {
        int size, threads, block_bits, per_batch, batches;
    };
    const Case cases[] = {
        {0, 1, 0, 4, 686},                             // 2,738 blocks: 4 a batch
        {0, 64, 0, 2, 1370},                           // 2,738 / 4 = 684 < 1,024: halved once
        {0, 256, 0, 1, 2739},                          // down to one block a batch
        {1, 64, 0, 4, 7776},                           // 31,099 blocks / 4 >= 1,024
        {1, 256, 0, 4, 7776},                          // 31,099 / 4 = 7,774 >= 4,096
        {2, 1, 0, 16, 21747},                          // sizes 2 and 3 start at 16
        {3, 256, 0, 16, 240421}, {0, 1, 16, 1, 2739},  // an engine experiment: 2^0 blocks
        {0, 1, 22, 64, 44},                            // 2^6 blocks
    };
    for (const Case& c : cases) {
        const int per_batch = blocks_per_batch_for(c.size, c.threads, c.block_bits);
        EXPECT_EQ(per_batch, c.per_batch) << c.size << " " << c.threads << " " << c.block_bits;
        const int batches = batch_count_for(c.size, per_batch);
        EXPECT_EQ(batches, c.batches) << c.size << " " << c.threads;
        // The block of p_N lies before the last batch: one spare batch at least.
        const u64 last_block = known_answer(c.size).last / BLOCK;
        EXPECT_LT(last_block, static_cast<u64>(batches - 1) * static_cast<u64>(per_batch)) << c.size;
    }
}

// Every worker sleeps a random while before it marks its batch done, so
// batches finish out of order and collectors meet; the sums must not move.
struct DelayHook {
    std::mutex mutex;
    std::mt19937 random{12345};
    static void hook(void* context, int) {
        auto& self = *static_cast<DelayHook*>(context);
        int us;
        {
            std::lock_guard<std::mutex> lock(self.mutex);
            us = static_cast<int>(self.random() % 4) == 0 ? 1 : 0;
        }
        if (us > 0) sleep_ms(us);
    }
};

TEST_F(SpeedEngineTest, RandomDelaysInTheWorkersGiveIdenticalResults) {
    const Expected want = expected_fake(known_answer(SIZE0).target, 1u << 20);
    ASSERT_EQ(want.count, known_answer(SIZE0).target);
    struct Setup {
        int threads, poll_ms, block_bits;
        bool delays;
    };
    const Setup setups[] = {{1, 0, 0, false}, {4, 0, 0, false}, {4, 0, 0, true},
                            {3, 0, 16, true}, {4, 5, 0, true},  {2, 0, 22, true}};
    SpeedEngine engine;
    fake(engine);
    DelayHook delays;
    for (const Setup& s : setups) {
        SpeedTestJob job;
        prepare(job, s.threads);
        job.poll_ms = s.poll_ms;
        job.block_bits = s.block_bits;
        engine.after_batch = s.delays ? DelayHook::hook : nullptr;
        engine.hook_context = &delays;
        const int m = METHOD_FOUR_AT_ONCE;
        ASSERT_EQ(run_method(engine, job, m, 0, 1000), 1) << s.threads << " " << s.poll_ms;
        EXPECT_EQ(job.ran[m], 1);
        EXPECT_EQ(job.count[m], want.count) << s.threads << " " << s.poll_ms << " " << s.block_bits;
        EXPECT_EQ(job.last[m], want.last) << s.threads << " " << s.poll_ms << " " << s.block_bits;
        EXPECT_TRUE(job.sum[m] == want.sum) << s.threads << " " << s.poll_ms << " " << s.block_bits;
        EXPECT_EQ(job.tested[m], want.tested) << s.threads << " " << s.poll_ms << " " << s.block_bits;
        EXPECT_EQ(job.passed[m], 0);  // the stand-in's primes are not the real ones
        EXPECT_GT(job.seconds[m], 0.0);
    }
}

// The N-th prime where the rescan is easiest to get wrong: the first prime
// of its block, the last prime of its batch, and the first block of a batch.
TEST_F(SpeedEngineTest, TheExactEndFindsThePrimeAtBlockAndBatchEdges) {
    const u64 n = known_answer(SIZE0).target;  // batches of 4 blocks on one thread
    struct Case {
        const char* name;
        u64 block;       // block of the N-th prime
        u64 in_block;    // its position in that block, from 1
        u64 block_size;  // primes of that block
    };
    const Case cases[] = {
        {"first prime of its block", 1001, 1, 50},
        {"last prime of its batch", 4 * 300 + 3, 50, 50},
        {"last prime of a batch's first block", 4 * 300, 50, 50},
        {"first prime of a batch", 4 * 200, 1, 50},
        {"the block of p_N holds nothing else", 2000, 1, 1},
    };
    for (const Case& c : cases) {
        // Blocks before `block` share n - in_block primes; the rest hold 50.
        g_block_primes.assign(c.block + 1, 0);
        const u64 before = n - c.in_block;
        for (u64 b = 0; b < c.block; ++b)
            g_block_primes[b] = before / c.block + (b < before % c.block ? 1 : 0);
        g_block_primes[c.block] = c.block_size;
        g_default_primes = 50;
        const Expected want = expected_fake(n, 1u << 20);
        ASSERT_EQ(want.last, c.block * BLOCK + 2 * c.in_block - 1) << c.name;
        SpeedEngine engine;
        fake(engine, 2);
        for (int threads : {1, 2}) {
            SpeedTestJob job;
            prepare(job, threads);
            ASSERT_EQ(run_method(engine, job, METHOD_ONE_ROUND, 0, 1000), 1) << c.name;
            EXPECT_EQ(job.last[METHOD_ONE_ROUND], want.last) << c.name << ", threads " << threads;
            EXPECT_EQ(job.count[METHOD_ONE_ROUND], n) << c.name;
            EXPECT_TRUE(job.sum[METHOD_ONE_ROUND] == want.sum) << c.name;
        }
    }
}

// A method that finds too few primes in every block used to leave the run
// waiting for ever: it must end, FAILED, with what it found.
TEST_F(SpeedEngineTest, AnUndercountingMethodEndsFailedWithItsCounts) {
    g_default_primes = 100;  // 2,740 blocks x 100 primes, far below 10^7
    SpeedEngine engine;
    fake(engine);
    for (int threads : {1, 4}) {
        SpeedTestJob job;
        prepare(job, threads);
        job.passed[METHOD_AVX2] = 1;  // left from an earlier run: must not survive
        const int m = METHOD_AVX2;
        ASSERT_EQ(run_method(engine, job, m, 0, 1000), 1);
        const u64 blocks = static_cast<u64>(engine.run.batch_count) * engine.run.blocks_per_batch;
        const Expected want = expected_fake(known_answer(SIZE0).target, blocks);
        EXPECT_EQ(job.ran[m], 1);
        EXPECT_EQ(job.passed[m], 0);
        EXPECT_EQ(job.count[m], blocks * 100) << threads;
        EXPECT_EQ(job.last[m], want.last);
        EXPECT_TRUE(job.sum[m] == want.sum);
    }
}

struct DoneWait {
    Event done;
    std::atomic<int> methods{0}, progress_max{-1};
    DoneWait() { event_create(done); }
    ~DoneWait() { event_destroy(done); }
    static void on_message(void* context, unsigned message, std::uintptr_t word, std::intptr_t) {
        auto& self = *static_cast<DoneWait*>(context);
        if (message == MSG_SPEED_DONE) event_set(self.done);
        if (message == MSG_SPEED_METHOD) self.methods.fetch_add(1);
        if (message == MSG_SPEED_PROGRESS && static_cast<int>(word) > self.progress_max.load())
            self.progress_max.store(static_cast<int>(word));
    }
};

bool all_available(int) {
    return true;
}
int fastest_is_three(int) {
    return METHOD_FOUR_AT_ONCE;
}

std::unique_ptr<SpeedRun> fake_run() {
    auto run = std::make_unique<SpeedRun>();
    run->engine.scan = fake_scan;
    run->engine.pool_size = 4;
    run->available = all_available;
    run->fastest = fastest_is_three;
    return run;
}

TEST_F(SpeedEngineTest, AStopMidRunEndsAsCancelledWithNothingPassed) {
    g_scan_sleep_us.store(1000);  // 1 ms a block: the whole run would take seconds
    auto run = fake_run();
    DoneWait wait;
    SpeedRunSettings settings;
    settings.sink = MessageSink{nullptr, DoneWait::on_message, &wait};
    settings.threads = 4;
    settings.size = SIZE0;
    settings.method = METHOD_ONE_ROUND;
    ASSERT_TRUE(speed_run_start(*run, settings));
    sleep_ms(100);
    const double asked = clock_seconds();
    speed_run_cancel(*run);
    ASSERT_TRUE(event_wait(wait.done, 10000)) << "the run did not end after the stop";
    EXPECT_LT(clock_seconds() - asked, 2.0);
    speed_run_ended(*run);
    EXPECT_EQ(run->job.cancelled, 1);
    EXPECT_EQ(run->job.ran[METHOD_ONE_ROUND], 0);
    EXPECT_EQ(run->job.passed[METHOD_ONE_ROUND], 0);
    EXPECT_EQ(speed_outcome(*run), SpeedOutcome::cancelled);
    EXPECT_EQ(utf16_to_utf8(speed_outcome_text(*run).c_str()), "Speed test cancelled.");
    // The engine is whole again: the next run ends normally.
    g_scan_sleep_us.store(0);
    wait.progress_max.store(-1);
    event_reset(wait.done);
    ASSERT_TRUE(speed_run_start(*run, settings));
    ASSERT_TRUE(event_wait(wait.done, 30000));
    speed_run_ended(*run);
    EXPECT_EQ(speed_outcome(*run), SpeedOutcome::result);
    EXPECT_EQ(run->job.ran[METHOD_ONE_ROUND], 1);
    EXPECT_LE(wait.progress_max.load(), 1000);
}

// With no card prepared the graphics-card method fails with its reason: a
// single run says so (never "cancelled"), and Compare All goes on past it.
TEST_F(SpeedEngineTest, AGraphicsCardFailureIsAFailureWithItsReason) {
    auto run = fake_run();
    DoneWait wait;
    SpeedRunSettings settings;
    settings.sink = MessageSink{nullptr, DoneWait::on_message, &wait};
    settings.threads = 2;
    settings.size = SIZE0;
    settings.method = METHOD_GRAPHICS;
    ASSERT_TRUE(speed_run_start(*run, settings));
    ASSERT_TRUE(event_wait(wait.done, 30000));
    speed_run_ended(*run);
    EXPECT_EQ(run->job.gpu_failed, 1);
    EXPECT_EQ(run->job.cancelled, 0);
    EXPECT_EQ(run->job.passed[METHOD_GRAPHICS], 0);
    EXPECT_EQ(speed_outcome(*run), SpeedOutcome::gpu_failed);
    const std::string shown = utf16_to_utf8(speed_outcome_text(*run).c_str());
    EXPECT_NE(shown.find("The graphics card test could not run:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("No graphics card is prepared."), std::string::npos) << shown;

    event_reset(wait.done);
    wait.methods.store(0);
    settings.method = SPEED_COMPARE_ALL;
    ASSERT_TRUE(speed_run_start(*run, settings));
    ASSERT_TRUE(event_wait(wait.done, 60000));
    speed_run_ended(*run);
    EXPECT_EQ(wait.methods.load(), 8);
    EXPECT_EQ(run->job.gpu_failed, 1);
    EXPECT_EQ(run->job.ran[METHOD_GRAPHICS], 0);
    EXPECT_EQ(run->job.ran[METHOD_SIEVE], 1);  // the list went on after the card
    EXPECT_EQ(speed_outcome(*run), SpeedOutcome::result);
}

bool no_vectors(int method) {
    return method != METHOD_AVX2 && method != METHOD_AVX512 && method != METHOD_GRAPHICS;
}

TEST_F(SpeedEngineTest, TheMethodListFollowsTheSizeAndWhatIsAvailable) {
    struct Case {
        int size, method;
        MethodAvailable available;
        std::vector<int> list, skipped;
    };
    const Case cases[] = {
        {0, SPEED_COMPARE_ALL, all_available, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {1, SPEED_COMPARE_ALL, no_vectors, {0, 1, 2, 3, 7}, {}},
        {2, SPEED_COMPARE_ALL, no_vectors, {1, 2, 3, 7}, {0}},
        {3, SPEED_COMPARE_ALL, all_available, {3, 4, 5, 6, 7}, {0, 1, 2}},
        {3, SPEED_FASTEST, all_available, {3}, {}},
        {1, METHOD_SIEVE, no_vectors, {7}, {}},
    };
    for (const Case& c : cases) {
        int list[SPEED_METHOD_SLOTS] = {};
        std::int32_t skipped[SPEED_METHOD_SLOTS] = {};
        const int count = speed_method_list(c.size, c.method, c.available, fastest_is_three, list, skipped);
        EXPECT_EQ(std::vector<int>(list, list + count), c.list) << c.size << " " << c.method;
        std::vector<int> skipped_list;
        for (int m = 0; m < SPEED_METHOD_SLOTS; ++m)
            if (skipped[m] != 0) skipped_list.push_back(m);
        EXPECT_EQ(skipped_list, c.skipped) << c.size << " " << c.method;
    }
}

TEST_F(SpeedEngineTest, TheSingleTextSaysPassedOnlyForTheKnownAnswer) {
    SpeedRun run;
    SpeedTestJob& job = run.job;
    speed_job_clear(job);
    job.size = SIZE0;
    job.threads = 1;
    job.method = METHOD_SIEVE;
    job.shown_method = METHOD_SIEVE;
    job.started = LocalDateTime{2026, 12, 14, 1, 2, 3};
    job.ran[METHOD_SIEVE] = 1;
    job.seconds[METHOD_SIEVE] = 0.5;
    job.count[METHOD_SIEVE] = 10'000'000;
    job.last[METHOD_SIEVE] = 179'424'673;
    job.sum[METHOD_SIEVE] = 870'530'414'842'019ull;
    SpeedTextContext context{u"Quorvel", u"3.19.0", false};
    struct Case {
        int passed;
        const char* check;
    };
    for (const Case c : {Case{1, "Check:             PASSED - matches the known last prime and sum\r\n"},
                         Case{0, "Check:             FAILED - does not match known values\r\n"}}) {
        job.passed[METHOD_SIEVE] = c.passed;
        const std::string out = utf16_to_utf8(speed_single_text(job, context).c_str());
        EXPECT_EQ(out.rfind("SPEED TEST - first 10,000,000 primes\r\n\r\nTest settings:\r\n", 0), 0u) << out;
        EXPECT_NE(out.find("  Method:          Sieve (reference, not MR) (chosen)\r\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("run 2026-12-14 01:02:03\r\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Elapsed time:      0.500 s\r\nPrimes / second:   20,000,000\r\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("10,000,000th prime: 179,424,673\r\nSum of primes:     870,530,414,842,019\r\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.check), std::string::npos) << out;
        EXPECT_NE(out.find("Candidates tested: none - a sieve never tests numbers one by one"),
                  std::string::npos);
        EXPECT_EQ(out.find("above 2^31"), std::string::npos);  // p_N < 2^31 at size 0
    }
}

// ---- The worker pool -----------------------------------------------------------------

struct BindLog {
    std::mutex mutex;
    std::vector<WorkerPlacement> seen = std::vector<WorkerPlacement>(16);
    std::vector<int> bound = std::vector<int>(16, 0);
    static bool bind(void* context, int index, std::uint16_t group, std::uint64_t mask) {
        auto& self = *static_cast<BindLog*>(context);
        std::lock_guard<std::mutex> lock(self.mutex);
        self.seen[static_cast<std::size_t>(index)] = WorkerPlacement{true, group, mask};
        self.bound[static_cast<std::size_t>(index)] += 1;
        return true;
    }
};

void count_work(void* context, int) {
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
}

TEST_F(SpeedEngineTest, ThePoolPlacesOneThreadPerCoreFirstAndStays) {
    // Two groups of two cores with two logical processors each, in placement order.
    CoreTable table;
    table.count = 4;
    table.core[0] = CoreEntry{0, 0x3, 2};
    table.core[1] = CoreEntry{1, 0x3, 2};
    table.core[2] = CoreEntry{0, 0xC, 2};
    table.core[3] = CoreEntry{1, 0xC, 2};
    const WorkerPlacement want[10] = {{true, 0, 0x3}, {true, 1, 0x3}, {true, 0, 0xC}, {true, 1, 0xC},
                                      {true, 0, 0x3}, {true, 1, 0x3}, {true, 0, 0xC}, {true, 1, 0xC},
                                      {false, 0, 0},  {false, 0, 0}};
    WorkerPlacement placed[10];
    worker_placements(table, 10, placed);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(placed[i].bound, want[i].bound) << i;
        EXPECT_EQ(placed[i].group, want[i].group) << i;
        EXPECT_EQ(placed[i].mask, want[i].mask) << i;
    }

    auto pool = std::make_unique<WorkerPool>();
    BindLog log;
    std::atomic<int> work_done{0};
    PoolSettings settings;
    settings.size = 10;
    settings.cores = &table;
    settings.work = count_work;
    settings.work_context = &work_done;
    settings.bind = BindLog::bind;
    settings.bind_context = &log;
    ASSERT_TRUE(pool_create(*pool, settings));
    EXPECT_EQ(pool->size, 10);
    // Each started worker works once per start; the same threads serve every run.
    for (int run = 1; run <= 3; ++run) {
        pool_start(*pool, 7);
        pool_wait_idle(*pool);
        EXPECT_EQ(work_done.load(), 7 * run);
    }
    pool_start(*pool, 10);
    pool_wait_idle(*pool);
    EXPECT_EQ(work_done.load(), 31);
    pool_destroy(*pool);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(log.bound[static_cast<std::size_t>(i)], want[i].bound ? 1 : 0) << i;
        if (!want[i].bound) continue;
        EXPECT_EQ(log.seen[static_cast<std::size_t>(i)].group, want[i].group) << i;
        EXPECT_EQ(log.seen[static_cast<std::size_t>(i)].mask, want[i].mask) << i;
    }
}

}  // namespace
