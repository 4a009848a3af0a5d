// The factorisation driver with the self-test's deterministic callback:
// known factorisations of every path (powers of two, trial division, parts
// below 2^64, probable primes, perfect powers, rho and ECM splits), stops,
// callbacks that fail or lie, and lists that overflow.
#include "factor/factorise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "factor/ecm_run.h"
#include "factor_values.h"

using factor_values::big;
using factor_values::dec;
using factor_values::describe;

namespace {

FactorList factorise_check(const BigNum& n, const CancelFlag* cancel = nullptr) {
    static FactorList list;
    factorise(n, list, find_factor_check, nullptr, nullptr, cancel);
    return list;
}

const char* const M61 = "2305843009213693951";
const char* const M89 = "618970019642690137449562111";
const char* const M127 = "170141183460469231731687303715884105727";

}  // namespace

TEST(Factorise, KnownFactorisations) {
    struct Case {
        std::string n;
        std::string factors;
    } cases[] = {
        {"0", ""},
        {"1", ""},
        {"4", "2^2"},
        {"1000000000000000000000000000000", "2^30 5^30"},
        {"600851475143", "71 839 1471 6857"},
        {"340282366920938463463374607431768211457",
         "59649589127497217 5704689200685129054721:B"},      // 2^128 + 1
        {"18446744073709551629", "18446744073709551629:B"},  // 2^64 + 13, prime
        {"5316911983139663487003542222693990401", std::string(M61) + "^2"},
        {"237142198758023568227473376148421179634080284826471606646987303262222160213573631",
         std::string(M89) + "^3:B"},
        {"1298113828921567572926967832379392", "2^70 1048583 1048601"},  // rest below 2^64 split by rho_u64
        {"95781487968217523928615131183489725753841696590788101",
         "16777289 33554467 " + std::string(M127) + ":B"},  // small factors of a large part found by rho
        {"1048575", "3 5^2 11 31 41"},
    };
    for (const Case& c : cases) {
        const FactorList list = factorise_check(big(c.n));
        EXPECT_EQ(describe(list), c.factors) << "n = " << c.n;
    }
}

// A hundred prime factors above 2^20 (ten primes, each to the tenth power):
// every one is recorded, none is lost for lack of room.
TEST(Factorise, HundredPrimeFactorsAbove2To20AreAllRecorded) {
    const u64 primes[] = {1048583, 1048589, 1048601, 1048609, 1048613,
                          1048627, 1048633, 1048661, 1048681, 1048703};
    BigNum n = bn_from_u64(1);
    std::string expected;
    for (u64 p : primes) {
        for (int k = 0; k < 10; ++k) n = bn_mul(n, bn_from_u64(p));
        if (!expected.empty()) expected.append(" ");
        expected.append(std::to_string(p)).append("^10");
    }
    const FactorList list = factorise_check(n);
    EXPECT_EQ(describe(list), expected) << "n = " << dec(n);
    EXPECT_TRUE(list_complete(list));
}

// The product of the first 100 primes has more distinct factors than the
// list holds: the 96 smallest are listed and the rest counted, never
// reported as complete.
TEST(Factorise, MoreThan96DistinctPrimesIsNotComplete) {
    BigNum n = bn_from_u64(2);
    int found = 1;
    for (u64 p = 3; found < 100; p += 2) {
        bool prime = true;
        for (u64 d = 3; d * d <= p && prime; d += 2) prime = p % d != 0;
        if (!prime) continue;
        n = bn_mul(n, bn_from_u64(p));
        ++found;
    }
    const FactorList list = factorise_check(n);
    ASSERT_EQ(list.count, FACTOR_LIST_MAX);
    EXPECT_EQ(dec(list.entry[0].value), "2");
    EXPECT_EQ(dec(list.entry[FACTOR_LIST_MAX - 1].value), "503");  // the 96th prime
    EXPECT_EQ(list.unrecorded, 4);
    EXPECT_FALSE(list_complete(list));
}

// A stop request before the start: trial division ends at once, yet parts
// below 2^64 are still factored completely, probable primes and powers are
// still recognised, and only what needs find_factor is left unfactored.
TEST(Factorise, StopLeavesOnlyPartsNeedingFindFactorUnfactored) {
    CancelFlag stop{1};
    struct Case {
        std::string n;
        std::string factors;
    } cases[] = {
        {"19227247204576", "2^5 71 839 1471 6857"},  // 600851475143 * 32
        {"1361129467683753853853498429727072845816", "2^3 " + std::string(M127) + ":B"},
        {"766247770432944429179173511099274513238609011293552642", "2 " + std::string(M89) + "^2:B"},
        {"510423550381407695195061911147652317181",
         "510423550381407695195061911147652317181:C"},  // 3 * M127: the 3 is never tried
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(factorise_check(big(c.n), &stop)), c.factors) << "n = " << c.n;
}

namespace {

// A callback that answers from a script: a given factor on the first call,
// then whatever `later` says, counting the calls.
struct ScriptedSplitter {
    BigNum first;
    BigNum later;  // zero: no factor
    int calls = 0;
};

int scripted_find_factor(const BigNum& part, void* context, BigNum& out) {
    auto* s = static_cast<ScriptedSplitter*>(context);
    const BigNum& answer = s->calls++ == 0 ? s->first : s->later;
    if (answer.len == 0) return 0;
    out = answer;
    return 1;
}

}  // namespace

// Once one part is given up, later parts are given up without asking the
// callback again; each stays in the list as an unfactored part.
TEST(Factorise, GivingUpOnePartGivesUpTheRest) {
    const BigNum a = bn_mul(big(M61), big(M89));
    const BigNum b = bn_mul(big("162259276829213363391578010288127"), big(M127));  // M107 * M127
    ScriptedSplitter splitter{a, BigNum{}};
    FactorList list;
    factorise(bn_mul(a, b), list, scripted_find_factor, &splitter, nullptr, nullptr);
    EXPECT_EQ(describe(list), dec(a) + ":C " + dec(b) + ":C");
    EXPECT_EQ(splitter.calls, 2);
}

namespace {

struct AskedParts {
    BigNum first_answer;
    std::vector<std::string> asked;
};

int record_and_answer_once(const BigNum& part, void* context, BigNum& out) {
    auto* a = static_cast<AskedParts*>(context);
    a->asked.push_back(dec(part));
    if (a->asked.size() > 1) return 0;
    out = a->first_answer;
    return 1;
}

}  // namespace

// After a split the smaller part is taken first, whichever of the two the
// callback returned: a hard large part must not hold up a cheap one.
TEST(Factorise, SmallerPartIsTakenFirst) {
    const BigNum small = bn_mul(big(M61), big(M89));
    const BigNum large = bn_mul(big("162259276829213363391578010288127"), big(M127));  // M107 * M127
    for (const BigNum& answer : {small, large}) {
        AskedParts parts{answer, {}};
        FactorList list;
        factorise(bn_mul(small, large), list, record_and_answer_once, &parts, nullptr, nullptr);
        ASSERT_EQ(parts.asked.size(), 2u) << "callback answered " << dec(answer);
        EXPECT_EQ(parts.asked[1], dec(small)) << "callback answered " << dec(answer);
    }
}

// A callback answer that does not divide the part is not trusted: the part
// stays whole and unfactored rather than being replaced by wrong values.
TEST(Factorise, FactorThatDoesNotDivideIsRejected) {
    const BigNum n = bn_mul(big(M89), big(M127));
    const std::string too_large = dec(bn_mul(n, bn_from_u64(3)));
    for (const std::string& wrong :
         {std::string("3"), std::string("1"), dec(n), too_large, std::string("0x10000000000000000000001")}) {
        ScriptedSplitter splitter{big(wrong), big(wrong)};
        FactorList list;
        factorise(n, list, scripted_find_factor, &splitter, nullptr, nullptr);
        const std::string expected = dec(n) + ":C";
        EXPECT_EQ(describe(list), expected) << "callback answered " << wrong;
    }
}

// progress is called with the context after trial division and for every
// recorded part.
TEST(Factorise, ProgressIsCalledWithTheContext) {
    struct Counter {
        int calls = 0;
    } counter;
    FactorList list;
    factorise(
        big("340282366920938463463374607431768211457"), list, find_factor_check, &counter,
        [](void* c) { ++static_cast<Counter*>(c)->calls; }, nullptr);
    EXPECT_EQ(describe(list), "59649589127497217 5704689200685129054721:B");
    EXPECT_EQ(counter.calls, 3);  // after trial division, then one per prime part
}
