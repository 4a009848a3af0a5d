// The twin and Sophie Germain pair searches against PARI/GP, which walks
// the primes below and above the input (precprime, nextprime) until the
// partner passes ispseudoprime: random inputs around 2^32, on both sides of
// 2^62 (where the search switches from number by number to the sieve),
// around 2^64 and 10^30, and of a few hundred bits (below and above the
// 299-bit switch to the larger sieve).
#include <gmp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bignum_gmp.h"
#include "gp_batch.h"
#include "search/pair_job.h"

using bignum_gmp::Mpz;
using bignum_gmp::to_bignum;

namespace {

#ifdef NDEBUG
constexpr bool OPTIMISED = true;
#else
constexpr bool OPTIMISED = false;  // the sanitizer build
#endif

// The four searches in gp, in the order of the search indices; 0 for none.
const char* const GP_PAIRS =
    "tb(n) = my(p = precprime(n)); while(p >= 2 && !ispseudoprime(p + 2), p = precprime(p - 1)); if(p < 2, "
    "0, p);\n"
    "ta(n) = my(p = nextprime(n + 1)); while(!ispseudoprime(p + 2), p = nextprime(p + 1)); p;\n"
    "sb(n) = my(p = precprime(n)); while(p >= 2 && !ispseudoprime(2*p + 1), p = precprime(p - 1)); if(p < 2, "
    "0, p);\n"
    "sa(n) = my(p = nextprime(n + 1)); while(!ispseudoprime(2*p + 1), p = nextprime(p + 1)); p;\n";
const char* const GP_CALLS[PAIR_SEARCHES] = {"tb(#)", "ta(#)", "sb(#)", "sa(#)"};
const char* const SEARCH_NAMES[PAIR_SEARCHES] = {"twin below", "twin above", "Sophie Germain below",
                                                 "Sophie Germain above"};

std::string decimal(mpz_srcptr x) {
    char* text = mpz_get_str(nullptr, 10, x);
    std::string s(text);
    void (*free_fn)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &free_fn);
    free_fn(text, s.size() + 1);
    return s;
}

// base^exponent + offset, offset possibly negative.
std::string near_power(unsigned long base, unsigned long exponent, long offset) {
    Mpz x;
    mpz_ui_pow_ui(x, base, exponent);
    if (offset < 0)
        mpz_sub_ui(x, x, static_cast<unsigned long>(-offset));
    else
        mpz_add_ui(x, x, static_cast<unsigned long>(offset));
    return decimal(x);
}

// Runs the four searches of each input and compares them with gp.
void expect_pairs_agree_with_gp(const std::vector<std::string>& inputs) {
    std::vector<std::vector<std::string>> expected;
    for (const char* call : GP_CALLS) {
        expected.push_back(gp_batch::evaluate(GP_PAIRS, call, inputs));
        ASSERT_EQ(expected.back().size(), inputs.size()) << "gp did not answer " << call;
    }
    static PairJob job;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        Mpz n;
        mpz_set_str(n, inputs[k].c_str(), 10);
        run_pair_searches_here(job, to_bignum(n));
        for (int i = 0; i < PAIR_SEARCHES; ++i) {
            const std::string& want = expected[i][k];
            EXPECT_EQ(job.found[i], want == "0" ? 0 : 1) << inputs[k] << " " << SEARCH_NAMES[i];
            EXPECT_EQ(job.stopped[i], 0) << inputs[k] << " " << SEARCH_NAMES[i];
            if (job.found[i] != 0) {
                EXPECT_EQ(decimal(Mpz(job.p[i])), want) << inputs[k] << " " << SEARCH_NAMES[i];
            }
        }
    }
}

struct Random {
    gmp_randstate_t state;
    explicit Random(unsigned long seed) {
        gmp_randinit_mt(state);
        gmp_randseed_ui(state, seed);
    }
    ~Random() { gmp_randclear(state); }
    long below(unsigned long bound) { return static_cast<long>(gmp_urandomm_ui(state, bound)); }
    std::string bits(int count) {
        Mpz x;
        mpz_urandomb(x, state, static_cast<unsigned long>(count));
        mpz_setbit(x, static_cast<unsigned long>(count - 1));
        return decimal(x);
    }
};

}  // namespace

TEST(PairSearchOracle, AgreesWithPariAroundTheSwitchesFrom2To32To10To30) {
    Random rnd(4062);
    std::vector<std::string> inputs = {
        "0", "3", "1000000", near_power(2, 62, -1), near_power(2, 62, 0), near_power(2, 62, 1)};
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(near_power(2, 32, rnd.below(2000000) - 1000000));
        inputs.push_back(near_power(2, 62, rnd.below(20000000) - 10000000));
        inputs.push_back(near_power(2, 64, rnd.below(20000000) - 10000000));
        inputs.push_back(near_power(10, 30, rnd.below(20000000) - 10000000));
    }
    expect_pairs_agree_with_gp(inputs);
}

TEST(PairSearchOracle, AgreesWithPariOnInputsOfAFewHundredBits) {
    // 299 bits and fewer sieve with the primes below 65,536; more, with those below 2^20.
    Random rnd(300);
    std::vector<std::string> inputs;
    std::vector<int> sizes = {160, 299, 300};
    if (OPTIMISED) sizes.insert(sizes.end(), {256, 400});
    for (int bits : sizes) inputs.push_back(rnd.bits(bits));
    expect_pairs_agree_with_gp(inputs);
}
