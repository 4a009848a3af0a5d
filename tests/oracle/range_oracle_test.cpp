// Range counts against independent oracles: primesieve (counts, twins,
// and its primes walked for the largest gap, first and last) below 2^64 on
// every thread, across chunk boundaries and at the tier bounds; PARI/GP's
// forprime (its own sieve and BPSW) above 2^64, up to the widest range
// allowed there.
#include <gtest/gtest.h>
#include <primesieve.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "core/number_text.h"
#include "gp_batch.h"
#include "ranges/large_cross.h"
#include "ranges/range_job.h"

namespace {

struct Oracle {
    u64 count = 0, twins = 0, gap = 0, gap_start = 0, first = 0, last = 0;
};

std::string describe(u64 count, u64 twins, u64 gap, u64 gap_start, u64 first, u64 last) {
    return std::to_string(count) + " primes, " + std::to_string(twins) + " twins, gap " +
           std::to_string(gap) + " after +" + std::to_string(gap_start) + ", first +" +
           std::to_string(first) + ", last +" + std::to_string(last);
}

// Everything from primesieve's primes of from..to (to below its limit).
std::string primesieve_answer(u64 from, u64 to) {
    Oracle o;
    primesieve_iterator it;
    primesieve_init(&it);
    primesieve_jump_to(&it, from, to);
    u64 prev = 0;
    for (u64 p = primesieve_next_prime(&it); p <= to; p = primesieve_next_prime(&it)) {
        if (o.count == 0) {
            o.first = p - from;
        } else {
            if (p - prev == 2) ++o.twins;
            if (p - prev > o.gap) {
                o.gap = p - prev;
                o.gap_start = prev - from;
            }
        }
        ++o.count;
        o.last = p - from;
        prev = p;
    }
    primesieve_free_iterator(&it);
    // Its own counters, for a second opinion on the walk.
    EXPECT_EQ(o.count, primesieve_count_primes(from, to));
    EXPECT_EQ(o.twins, primesieve_count_twins(from, to));
    return describe(o.count, o.twins, o.gap, o.gap_start, o.first, o.last);
}

struct JobResult {
    std::unique_ptr<RangeJob> job = std::make_unique<RangeJob>();
    std::string summary;
};

JobResult count_on_threads(const BigNum& from, const BigNum& to, int threads) {
    JobResult r;
    range_job_prepare(*r.job, from, to, threads);
    range_job_run(*r.job);
    EXPECT_TRUE(r.job->success);
    const RangeTally& t = r.job->totals;
    r.summary = describe(t.count, t.twins, t.gap, t.count > 0 && t.gap > 0 ? t.gap_start : 0,
                         t.count > 0 ? t.first : 0, t.count > 0 ? t.last : 0);
    return r;
}

TEST(RangeOracle, RandomRangesAgainstPrimesieve) {
    std::mt19937_64 random(20261213);
    const struct {
        u64 low, high;  // where the range starts
        u64 max_width;
    } tiers[] = {
        {0, 1000000, 20000000},                               // exact, from the start: several chunks
        {1000000000ull, 100000000000ull, 12000000},           // exact
        {1000000000000000ull, 1125899906842624ull, 5000000},  // up to (2^25 + 1)^2: exact
        {1125899906842624ull, 1ull << 55, 2000000},           // the exact 64-bit test on the survivors
        {1ull << 62, (~0ull) - (1ull << 40), 2000000},
    };
    int ranges = 0;
    for (const auto& t : tiers) {
        for (int i = 0; i < 3; ++i, ++ranges) {
            const u64 from = t.low + random() % (t.high - t.low);
            const u64 to = from + random() % t.max_width;
            const JobResult got = count_on_threads(bn_from_u64(from), bn_from_u64(to), 2);
            EXPECT_EQ(got.summary, primesieve_answer(from, to))
                << from << ".." << to << " in " << got.job->chunk_count << " chunks";
        }
    }
    EXPECT_EQ(ranges, 15);
}

// A twin pair and the largest gap each split by the boundary of the first
// two chunks (4,194,304 numbers each), in every tier.
TEST(RangeOracle, PairsAndGapsAcrossTheChunkBoundary) {
    const u64 chunk = CHUNK_SIZE_MIN;
    const struct {
        const char* what;
        u64 from;
        u64 split;  // offset of the last prime before the boundary
    } cases[] = {
        {"twin (1,000,000,007 and 9)", 1000000007ull - (chunk - 1), chunk - 1},
        {"twin above 10^12", 1000000000061ull - (chunk - 1), chunk - 1},
        {"twin above 10^18", 1000000000000000619ull - (chunk - 1), chunk - 1},
        {"gap of 210 after 1,002,901,069", 998706870ull, 4194199},
        {"gap of 322 after 1,000,008,002,317", 1000003808174ull, 4194143},
        {"gap of 442 above 10^18", 1000000000098929276ull, 4194083},
    };
    for (const auto& c : cases) {
        const u64 to = c.from + 2 * chunk - 1;
        for (int threads : {1, 2}) {
            const JobResult got = count_on_threads(bn_from_u64(c.from), bn_from_u64(to), threads);
            ASSERT_EQ(got.job->chunk_count, 2u) << c.what;
            EXPECT_EQ(got.summary, primesieve_answer(c.from, to))
                << c.what << " on " << threads << " threads";
        }
        if (std::string(c.what).rfind("gap", 0) == 0) {
            const JobResult got = count_on_threads(bn_from_u64(c.from), bn_from_u64(to), 2);
            EXPECT_EQ(got.job->totals.gap_start, c.split) << c.what << ": the gap must cross the boundary";
        }
    }
}

// One count over 300 million numbers near 10^16, in one piece: blocks of
// 4 MiB whose survivors are crossed out by the primes from 2^25 to 10^8
// rather than tested, the first and last block cut by the range.
TEST(RangeOracle, WideBlocksCrossedByThePrimesAboveTheTable) {
    const u64 from = 10000000000000000ull - 150000017ull, to = 10000000000000000ull + 149999989ull;
    ASSERT_TRUE(large_cross_pays(from, from + 125829119)) << "the blocks must take the crossing path";
    RangeContext context;
    ASSERT_TRUE(range_setup(context, bn_from_u64(from), bn_from_u64(to), nullptr));
    context.cross_block_bytes = std::size_t{4} << 20;  // as on 16 threads: three blocks and a part
    RangeTally t;
    ASSERT_EQ(range_count(context, 0, context.width, t, nullptr, nullptr), RangeStatus::done);
    EXPECT_EQ(describe(t.count, t.twins, t.gap, t.gap_start, t.first, t.last), primesieve_answer(from, to));
}

BigNum parse(const std::string& decimal) {
    BigNum n;
    const std::u16string text(decimal.begin(), decimal.end());
    EXPECT_EQ(parse_number(text.data(), text.size(), n), PARSE_OK) << decimal;
    return n;
}

std::string decimal(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    format_digits(n, 10, buf, sizeof buf);
    return buf;
}

// gp prints [count, twins, gap, prime before the gap, first, last].
std::string gp_answer_as_offsets(const std::string& answer, const BigNum& from) {
    std::vector<std::string> fields;
    std::string field;
    for (char ch : answer) {
        if (ch == '[' || ch == ' ') continue;
        if (ch == ',' || ch == ']') {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    if (fields.size() != 6) return "gp said: " + answer;
    auto offset = [&](const std::string& value) {
        const BigNum d = bn_sub(parse(value), from);
        return d.len > 0 ? d.limb[0] : 0;
    };
    const u64 count = std::stoull(fields[0]);
    const u64 gap = std::stoull(fields[2]);
    return describe(count, std::stoull(fields[1]), gap, gap > 0 ? offset(fields[3]) : 0,
                    count > 0 ? offset(fields[4]) : 0, count > 0 ? offset(fields[5]) : 0);
}

TEST(RangeOracle, AboveTwoToThe64AgainstPariGp) {
    const char* preamble =
        "rangestats(a,b)={my(c=0,t=0,g=0,gs=0,prev=-1,first=0);forprime(p=a,b,c++;"
        "if(prev>=0,if(p-prev==2,t++);if(p-prev>g,g=p-prev;gs=prev),first=p);prev=p);"
        "[c,t,g,gs,first,if(c,prev,0)]};\n"
        "rs(v)=rangestats(v[1],v[2]);";
    const std::vector<std::string> ranges = {
        "[2^64-500000,2^64+500000]",  // across 2^64
        "[2^64,2^64+9999999]",        // the widest range allowed above 2^64
        "[10^29,10^29+100000]",      "[2^200+12345,2^200+40000]",
        "[2^300,2^300+30000]",   // sieve bound 262,144
        "[2^1100,2^1100+4000]",  // sieve bound 65,536
        "[10^40+7,10^40+7]",     // one number
        "[2^64+1,2^64+12]",      // no prime
    };
    const std::vector<std::string> from_to = gp_batch::evaluate(preamble, "#", ranges);
    const std::vector<std::string> answers = gp_batch::evaluate(preamble, "rs(#)", ranges);
    ASSERT_EQ(answers.size(), ranges.size()) << "gp did not answer";
    ASSERT_EQ(from_to.size(), ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        std::string pair;  // "[from, to]" without brackets and blanks
        for (char ch : from_to[i])
            if (ch != '[' && ch != ']' && ch != ' ') pair += ch;
        const BigNum from = parse(pair.substr(0, pair.find(',')));
        const BigNum to = parse(pair.substr(pair.find(',') + 1));
        const JobResult got = count_on_threads(from, to, 2);
        EXPECT_EQ(got.summary, gp_answer_as_offsets(answers[i], from))
            << ranges[i] << " from " << decimal(from);
    }
}

}  // namespace
