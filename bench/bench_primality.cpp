// Benchmark (not a test): one Baillie-PSW test (probable_prime_test) and one
// base-2 Miller-Rabin round (mr_base2_bignum, context build included) on
// primes of 512 to 4,096 bits, against GMP's mpz_probab_prime_p(n, 1) and
// mpz_powm(2, n - 1, n) on the same numbers. Prints times and our/GMP ratios.
// Each figure is the best of three alternating measurements, which keeps the
// ratios steady on a machine shared with other work.
// Usage: bench_primality [seconds per measurement, default 0.3]
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/miller_rabin.h"
#include "core/probable_prime.h"
#include "tests/oracle/bignum_gmp.h"

using bignum_gmp::to_bignum;

namespace {

double now() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// Seconds per call of f, repeated for at least `budget` seconds (and 3 calls).
template <typename F>
double time_per_call(F f, double budget) {
    int calls = 0;
    double start = now();
    double elapsed = 0;
    do {
        f();
        ++calls;
        elapsed = now() - start;
    } while (elapsed < budget || calls < 3);
    return elapsed / calls;
}

volatile int sink;

}  // namespace

int main(int argc, char** argv) {
    double budget = argc > 1 ? std::atof(argv[1]) : 0.3;
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 1234);

    std::printf("%6s | %12s %12s %7s | %12s %12s %7s\n", "bits", "BPSW ms", "GMP p(n,1)", "ratio",
                "base-2 ms", "GMP powm", "ratio");
    for (int bits : {512, 1024, 2048, 3072, 4096}) {
        mpz_t p, n1, two, r;
        mpz_inits(p, n1, two, r, nullptr);
        do {
            mpz_urandomb(p, state, bits);
            mpz_setbit(p, bits - 1);
            mpz_nextprime(p, p);
        } while (mpz_sizeinbase(p, 2) != static_cast<size_t>(bits));
        mpz_sub_ui(n1, p, 1);
        mpz_set_ui(two, 2);
        BigNum n = to_bignum(p);
        if (!probable_prime_test(n)) {
            std::fprintf(stderr, "probable_prime_test rejected a %d-bit prime\n", bits);
            return 1;
        }

        double ours_test = 1e9, gmp_test = 1e9, ours_round = 1e9, gmp_round = 1e9;
        for (int trial = 0; trial < 3; ++trial) {
            ours_test = std::min(ours_test, time_per_call([&] { sink = probable_prime_test(n); }, budget));
            gmp_test = std::min(gmp_test, time_per_call([&] { sink = mpz_probab_prime_p(p, 1); }, budget));
            ours_round =
                std::min(ours_round, time_per_call([&] { sink = mr_base2_bignum(n, nullptr); }, budget));
            gmp_round = std::min(gmp_round, time_per_call([&] { mpz_powm(r, two, n1, p); }, budget));
        }
        std::printf("%6d | %12.3f %12.3f %7.2f | %12.3f %12.3f %7.2f\n", bits, ours_test * 1e3,
                    gmp_test * 1e3, ours_test / gmp_test, ours_round * 1e3, gmp_round * 1e3,
                    ours_round / gmp_round);
        mpz_clears(p, n1, two, r, nullptr);
    }
    std::printf("ratio = our time / GMP's time (below 1: faster than GMP)\n");
    gmp_randclear(state);
    return 0;
}
