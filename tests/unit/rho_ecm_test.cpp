// Pollard rho on multi-precision numbers, the ECM schedule and prime table,
// and the two find_factor callbacks (deterministic and parallel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prime_u64.h"
#include "factor/ecm_curve.h"
#include "factor/ecm_run.h"
#include "factor/ecm_schedule.h"
#include "factor/rho_brent.h"
#include "factor_values.h"
#include "platform/platform.h"

using factor_values::big;
using factor_values::dec;

namespace {

const char* const M61 = "2305843009213693951";
const char* const M89 = "618970019642690137449562111";
const char* const M127 = "170141183460469231731687303715884105727";

BigNum power(const BigNum& b, int k) {
    BigNum r = bn_from_u64(1);
    for (int i = 0; i < k; ++i) r = bn_mul(r, b);
    return r;
}

}  // namespace

TEST(RhoBrent, FindsFactorNear2To24OfPartsOfAnySize) {
    for (int k : {1, 3, 8}) {
        const BigNum n = bn_mul(bn_from_u64(16777289), power(big(M127), k));
        BigNum out;
        ASSERT_EQ(rho_brent(n, 16384, nullptr, out), 1) << "n = " << dec(n);
        EXPECT_EQ(dec(out), "16777289") << "n = " << dec(n);
    }
}

TEST(RhoBrent, GivesUpAtTheLimitOrOnStop) {
    const BigNum n = bn_mul(big(M61), big(M89));
    BigNum out;
    EXPECT_EQ(rho_brent(n, 2000, nullptr, out), 0);
    CancelFlag stop{1};
    EXPECT_EQ(rho_brent(bn_mul(bn_from_u64(16777289), big(M127)), 16384, &stop, out), 0);
}

TEST(EcmSchedule, B1ByCurveNumber) {
    const u32 cases[][2] = {{0, 2000},       {24, 2000},      {25, 11000},     {114, 11000},
                            {115, 50000},    {414, 50000},    {415, 250000},   {1114, 250000},
                            {1115, 1000000}, {2914, 1000000}, {2915, 1000000}, {4000000000u, 1000000}};
    for (const auto& c : cases) EXPECT_EQ(ecm_b1_for_curve(c[0]), c[1]) << "curve " << c[0];
}

// The table against a plain sieve at its start and a direct test at its end.
TEST(EcmPrimeBits, AgreesWithPlainSieveAndExactTest) {
    const std::uint8_t* bits = ecm_primes_ready();
    ASSERT_NE(bits, nullptr);
    EXPECT_FALSE(ecm_odd_is_prime(bits, 1));
    constexpr u32 LOW = 2000000;
    std::vector<bool> composite(LOW, false);
    for (u32 p = 3; p * p < LOW; p += 2)
        if (!composite[p])
            for (u32 k = p * p; k < LOW; k += 2 * p) composite[k] = true;
    for (u32 c = 3; c < LOW; c += 2) ASSERT_EQ(ecm_odd_is_prime(bits, c), !composite[c]) << "c = " << c;
    for (u32 c = ECM_PRIME_LIMIT - 100001; c < ECM_PRIME_LIMIT; c += 2)
        ASSERT_EQ(ecm_odd_is_prime(bits, c), prime_test_u64(c)) << "c = " << c;
}

// The self-test callback splits a part whose factor only ECM reaches (2^42,
// after a dozen curves; the suite against PARI has the 43-digit example),
// and its curves are fixed: the same part gives the same factor every run.
TEST(EcmRun, CheckCallbackFindsEcmFactorAndRepeatsItself) {
    const BigNum n = bn_mul(bn_from_u64(4398046511233ull), big(M89));
    BigNum first, second;
    ASSERT_EQ(find_factor_check(n, nullptr, first), 1);
    ASSERT_EQ(find_factor_check(n, nullptr, second), 1);
    EXPECT_EQ(dec(first), "4398046511233");
    EXPECT_EQ(dec(second), dec(first));
}

TEST(EcmRun, InteractiveRunFindsFactorAndLeavesJobRunning) {
    static FactorJob job;
    job.threads = 2;
    job.stop.store(0);
    const BigNum n = bn_mul(bn_from_u64(4398046511119ull), big(M89));
    BigNum out;
    ASSERT_EQ(find_factor_interactive(n, &job, out), 1);
    EXPECT_EQ(dec(out), "4398046511119");
    EXPECT_EQ(job.stop.load(), 0) << "a found factor must not leave the job stopped";
}

namespace {

// Stops the job once every worker holds a stage-2 buffer (or after a while).
struct StopWhenBuffersTaken {
    CancelFlag* flag;
    int wanted;
    int peak = 0;
};

void stop_when_buffers_taken(void* arg) {
    auto* s = static_cast<StopWhenBuffersTaken*>(arg);
    const double until = clock_seconds() + 60;
    while (clock_seconds() < until) {
        const int live = ecm_stage2_buffers_live();
        if (live > s->peak) s->peak = live;
        if (live >= s->wanted) break;
        sleep_ms(5);
    }
    s->flag->store(1);
}

}  // namespace

// Every ECM run starts fresh worker threads; the stage-2 buffer each of them
// takes must be released when the run ends, not left behind with the thread.
// Two 30-digit primes: the run goes on until the job stops it.
TEST(EcmRun, InteractiveRunEndsOnStopAndReleasesStage2Buffers) {
    const BigNum n = big("398938095131121924603444865519331753870130823929127426176499");
    static FactorJob job;
    job.threads = 2;
    const int before = ecm_stage2_buffers_live();
    for (int run = 0; run < 2; ++run) {
        job.stop.store(0);
        StopWhenBuffersTaken stopper{&job.stop, before + 2};
        ThreadHandle thread;
        ASSERT_TRUE(thread_start(thread, stop_when_buffers_taken, &stopper));
        BigNum out;
        EXPECT_EQ(find_factor_interactive(n, &job, out), 0);
        thread_join(thread);
        EXPECT_EQ(stopper.peak, before + 2) << "run " << run << ": both workers should have reached stage 2";
        EXPECT_EQ(ecm_stage2_buffers_live(), before) << "after run " << run;
        EXPECT_EQ(job.stop.load(), 1);
    }
}
