// Base-2 Miller-Rabin power (mont_pow2 of n - 1) against GMP's
// mpz_powm(2, n - 1, n) for random odd moduli of 512 to 4,096 bits, and the
// general windowed power (mont_pow, random base) against mpz_powm with the
// same base. Prints microseconds per power and the ratio ours / GMP
// (below 1 means faster than GMP). The context build is timed on its own.
// Times are the measuring thread's CPU time, so that other work on a shared
// machine does not count against either side.
#include <gmp.h>
#include <time.h>

#include <cstdio>

#include "core/mont.h"
#include "tests/oracle/bignum_gmp.h"

using bignum_gmp::to_bignum;

namespace {

constexpr int MODULI_PER_SIZE = 4;
constexpr double TARGET_SECONDS = 0.25;

double thread_seconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs body until TARGET_SECONDS of CPU time have passed; returns microseconds per call.
template <typename Body>
double time_per_call(Body body) {
    body();  // warm-up
    long calls = 0;
    const double start = thread_seconds();
    double elapsed = 0;
    do {
        body();
        ++calls;
        elapsed = thread_seconds() - start;
    } while (elapsed < TARGET_SECONDS);
    return elapsed * 1e6 / static_cast<double>(calls);
}

struct Row {
    double init_us, pow2_us, gmp_pow2_us, pow_us, gmp_pow_us;
};

Row measure(gmp_randstate_t state, int bits) {
    Row sum{};
    mpz_t n, e, two, base, gmp_result;
    mpz_inits(n, e, two, base, gmp_result, nullptr);
    mpz_set_ui(two, 2);
    for (int m = 0; m < MODULI_PER_SIZE; ++m) {
        mpz_urandomb(n, state, static_cast<mp_bitcnt_t>(bits));
        mpz_setbit(n, static_cast<mp_bitcnt_t>(bits - 1));
        mpz_setbit(n, 0);
        mpz_sub_ui(e, n, 1);
        mpz_urandomm(base, state, n);
        const BigNum bn = to_bignum(n), be = to_bignum(e), bbase = to_bignum(base);

        MontContext ctx;
        sum.init_us += time_per_call([&] { mont_init(ctx, bn); });
        u64 out[MONT_MAX_LIMBS], xm[MONT_MAX_LIMBS];
        mont_to(ctx, xm, bbase);

        sum.pow2_us += time_per_call([&] { mont_pow2(ctx, out, be, nullptr); });
        sum.gmp_pow2_us += time_per_call([&] { mpz_powm(gmp_result, two, e, n); });
        if (bn_cmp(mont_from(ctx, out), to_bignum(gmp_result)) != 0)
            std::fprintf(stderr, "mismatch (base 2) at %d bits\n", bits);
        sum.pow_us += time_per_call([&] { mont_pow(ctx, out, xm, be, nullptr); });
        sum.gmp_pow_us += time_per_call([&] { mpz_powm(gmp_result, base, e, n); });
        if (bn_cmp(mont_from(ctx, out), to_bignum(gmp_result)) != 0)
            std::fprintf(stderr, "mismatch (windowed) at %d bits\n", bits);
    }
    mpz_clears(n, e, two, base, gmp_result, nullptr);
    const double k = MODULI_PER_SIZE;
    return Row{sum.init_us / k, sum.pow2_us / k, sum.gmp_pow2_us / k, sum.pow_us / k, sum.gmp_pow_us / k};
}

}  // namespace

int main() {
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 12345);
    std::printf("GMP %s; %d random odd moduli per size; times in microseconds per power\n", gmp_version,
                MODULI_PER_SIZE);
    std::printf("%6s %10s %12s %12s %7s %12s %12s %7s\n", "bits", "mont_init", "mont_pow2", "powm(2)",
                "ratio", "mont_pow", "powm(x)", "ratio");
    for (int bits : {512, 1024, 2048, 3072, 4096}) {
        const Row r = measure(state, bits);
        std::printf("%6d %10.1f %12.1f %12.1f %7.2f %12.1f %12.1f %7.2f\n", bits, r.init_us, r.pow2_us,
                    r.gmp_pow2_us, r.pow2_us / r.gmp_pow2_us, r.pow_us, r.gmp_pow_us,
                    r.pow_us / r.gmp_pow_us);
        std::fflush(stdout);
    }
    gmp_randclear(state);
    return 0;
}
