// The find_factor callbacks of the factorisation driver.
//
// find_factor_interactive: rho (4,096 counted steps from 1,025 bits up, else
// 65,536), then ECM on job.threads threads through parallel_run until a
// worker finds a factor or the job's stop flag is set. Curve numbers, and so
// B1 values from ECM_SCHEDULE, are taken from the job's shared counter in
// start order; each worker draws its sigmas from its own SplitMix64 stream.
// The worker that finds a factor claims the run by compare-and-swap and sets
// the job's stop flag so the others end; the flag is cleared again unless the
// job itself was stopped (Esc or the time limit). The watchdog sets it again
// every 50 ms while the job is stopped, so clearing it can never undo a stop.
//
// find_factor_check: rho with 16,384 steps, then curves 0 .. 399 of the
// schedule with sigmas from a fixed 64-bit LCG, all on the calling thread,
// so the same part always gives the same factor.
#include "factor/ecm_run.h"

#include "core/parallel_run.h"
#include "core/splitmix64.h"
#include "factor/ecm_curve.h"
#include "factor/ecm_schedule.h"
#include "factor/rho_brent.h"
#include "platform/platform.h"

namespace {

constexpr int RHO_LIMIT_LARGE_PART = 4096;
constexpr int RHO_LIMIT = 65536;
constexpr int RHO_LARGE_PART_BITS = 1025;
constexpr int RHO_LIMIT_CHECK = 16384;
constexpr int CHECK_CURVES = 400;
constexpr u64 SIGMA_RANGE = 2147483632;

u64 run_seed() {
    return static_cast<u64>(clock_seconds() * 1e9) ^ (current_thread_id() << 32);
}

}  // namespace

void ecm_worker(void* raw, int index) {
    auto* run = static_cast<EcmRun*>(raw);
    FactorJob& job = *run->job;
    u64 state = (static_cast<u64>(index) + 1) * SPLITMIX64_GAMMA ^ run->seed;
    BigNum local;
    while (!cancel_requested(&job.stop)) {
        const u32 curve = static_cast<u32>(job.curve_counter.fetch_add(1));
        const u32 b1 = ecm_b1_for_curve(curve);
        // Without the prime table no curve can run: give the part up at once
        // rather than spin until the time limit.
        if (ecm_primes_ready() == nullptr) break;
        const u64 sigma = splitmix64_next(state) % SIGMA_RANGE + 6;
        if (ecm_curve(*run->part, b1, sigma, &job.stop, local) == 0) continue;
        std::int32_t expected = 0;
        if (run->found.compare_exchange_strong(expected, 1)) run->factor = local;
        job.stop.store(1);
    }
    ecm_release_thread_buffer();
}

int find_factor_interactive(const BigNum& part, void* context, BigNum& out) {
    FactorJob& job = *static_cast<FactorJob*>(context);
    const int limit = bn_bit_length(part) >= RHO_LARGE_PART_BITS ? RHO_LIMIT_LARGE_PART : RHO_LIMIT;
    if (rho_brent(part, limit, &job.stop, out) != 0) return 1;
    if (cancel_requested(&job.stop)) return 0;

    job.curve_counter.store(0);
    EcmRun run;
    run.job = &job;
    run.part = &part;
    run.seed = run_seed();
    parallel_run(job.threads, ecm_worker, &run);
    if (run.found.load() == 0) return 0;
    if (job.cancelled.load() == 0 && job.timed_out.load() == 0) job.stop.store(0);
    out = run.factor;
    return 1;
}

int find_factor_check(const BigNum& part, void* context, BigNum& out) {
    if (rho_brent(part, RHO_LIMIT_CHECK, nullptr, out) != 0) return 1;
    u64 state = 1234567;
    int found = 0;
    for (u32 curve = 0; curve < CHECK_CURVES && found == 0; ++curve) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const u64 sigma = (state >> 33) + 6;
        if (ecm_primes_ready() == nullptr) break;
        found = ecm_curve(part, ecm_b1_for_curve(curve), sigma, nullptr, out);
    }
    ecm_release_thread_buffer();
    return found;
}
