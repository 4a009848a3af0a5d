// The parallel count: the chunk rules, the join of chunk tallies, the same
// totals and list on any number of threads, progress, cancel and the
// failures that must not read as a count.
#include "ranges/range_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "range_values.h"
#include "ranges/range_memory.h"

using namespace range_test;

namespace {

TEST(RangeChunks, SizeAndCountFollowTheRules) {
    const struct {
        u64 width, size, count;
    } cases[] = {
        {0, 4194304, 1},
        {4194303, 4194304, 1},
        {4194304, 4194304, 2},
        {4096ull * 4194303 - 1, 4194304, 4096},  // c = 4,194,303: still the minimum
        {4096ull * 4194303, 4194304, 4096},      // c = 4,194,304
        {4096ull * 4194304, 4194305, 4096},
        {1ull << 40, (1ull << 28) + 1, 4096},
        {~0ull - 1, 1ull << 52, 4096},
        {~0ull, 1ull << 52, 4096},  // the whole 64-bit range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(range_chunk_size(c.width), c.size) << "width " << c.width;
        EXPECT_EQ(range_chunk_count(c.width, range_chunk_size(c.width)), c.count) << "width " << c.width;
    }
}

RangeTally tally(u64 count, u64 twins, u64 gap, u64 gap_start, u64 first, u64 last) {
    RangeTally t;
    t.count = count;
    t.twins = twins;
    t.gap = gap;
    t.gap_start = gap_start;
    t.first = first;
    t.last = last;
    return t;
}

TEST(RangeJoin, PairsAndGapsAcrossBoundariesCountOnce) {
    const struct {
        const char* what;
        std::vector<RangeTally> chunks;
        const char* want;
    } cases[] = {
        {"a twin pair across the boundary",
         {tally(2, 0, 6, 5, 5, 11), tally(2, 0, 4, 13, 13, 17)},
         "count 4, twins 1, gap 6 at +5, first +5, last +17"},
        {"the largest gap across the boundary, through an empty chunk",
         {tally(3, 1, 4, 3, 1, 7), tally(0, 0, 0, 0, 0, 0), tally(2, 1, 2, 30, 30, 32)},
         "count 5, twins 2, gap 23 at +7, first +1, last +32"},
        {"an equal gap later stays the earlier",
         {tally(2, 0, 10, 0, 0, 10), tally(2, 0, 10, 20, 20, 30)},
         "count 4, twins 0, gap 10 at +0, first +0, last +30"},
        {"a chunk's own gap beats the boundary",
         {tally(1, 0, 0, 0, 0, 0), tally(2, 0, 40, 4, 4, 44)},
         "count 3, twins 0, gap 40 at +4, first +0, last +44"},
        {"no primes",
         {tally(0, 0, 0, 0, 0, 0), tally(0, 0, 0, 0, 0, 0)},
         "count 0, twins 0, gap 0 at +0, first +0, last +0"},
    };
    std::vector<u64> list(RANGE_LIST_MAX);
    for (const auto& c : cases) {
        RangeTally joined;
        range_join(c.chunks.data(), c.chunks.size(), joined, list.data());
        EXPECT_EQ(summary(joined), c.want) << c.what;
    }
}

TEST(RangeJoin, ListsTheFirstTenThousandInChunkOrder) {
    std::vector<u64> a(RANGE_LIST_MAX), b(RANGE_LIST_MAX), list(RANGE_LIST_MAX);
    for (int i = 0; i < RANGE_LIST_MAX; ++i) {
        a[i] = static_cast<u64>(i);
        b[i] = 100000 + static_cast<u64>(i);
    }
    RangeTally chunks[2] = {tally(6000, 0, 1, 0, 0, 5999), tally(20000, 0, 1, 100000, 100000, 119999)};
    chunks[0].list = a.data();
    chunks[0].listed = 6000;
    chunks[1].list = b.data();
    chunks[1].listed = RANGE_LIST_MAX;
    RangeTally joined;
    range_join(chunks, 2, joined, list.data());
    ASSERT_EQ(joined.listed, RANGE_LIST_MAX);
    EXPECT_EQ(list[5999], 5999u);
    EXPECT_EQ(list[6000], 100000u);
    EXPECT_EQ(list[RANGE_LIST_MAX - 1], 100000u + 3999);
}

struct Job {
    std::unique_ptr<RangeJob> job = std::make_unique<RangeJob>();
    RangeJob& operator*() { return *job; }
    RangeJob* operator->() { return job.get(); }
};

Job run_job(u64 from, u64 to, int threads) {
    Job j;
    range_job_prepare(*j, bn_from_u64(from), bn_from_u64(to), threads);
    range_job_run(*j);
    return j;
}

// Several chunks (of 4,194,304 numbers) on 1, 2 and 5 threads.
TEST(RangeJob, AnyNumberOfThreadsGivesTheSameCountAndList) {
    const struct {
        u64 from, to;
    } ranges[] = {
        {0, 30000000}, {1000000000000ull, 1000020000000ull}, {(1ull << 60), (1ull << 60) + 5000000}};
    for (const auto& r : ranges) {
        // The whole range as one piece, with its list.
        std::vector<u64> first(RANGE_LIST_MAX);
        RangeTally listed;
        listed.list = first.data();
        RangeContext context;
        ASSERT_TRUE(range_setup(context, bn_from_u64(r.from), bn_from_u64(r.to), nullptr));
        ASSERT_EQ(range_count(context, 0, r.to - r.from, listed, nullptr, nullptr), RangeStatus::done);
        for (int threads : {1, 2, 5}) {
            Job j = run_job(r.from, r.to, threads);
            ASSERT_TRUE(j->success) << r.from << " on " << threads;
            EXPECT_GT(j->chunk_count, 1u);
            EXPECT_EQ(summary(j->totals), summary(listed)) << r.from << ".." << r.to << " on " << threads;
            ASSERT_EQ(j->totals.listed, listed.listed);
            for (int i = 0; i < listed.listed; ++i) ASSERT_EQ(j->list[i], first[i]) << "listed prime " << i;
        }
    }
}

struct Posted {
    int progress = 0;
};

void count_posts(void* user, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == MSG_RANGE_PROGRESS) ++static_cast<Posted*>(user)->progress;
}

TEST(RangeJob, ProgressIsPostedAtMostEveryFifthOfASecond) {
    Job j;
    Posted posted;
    range_job_prepare(*j, bn_from_u64(0), bn_from_u64(100), 1);
    j->sink = MessageSink{nullptr, count_posts, &posted};
    j->progress_posted.store(clock_seconds() - 1.0);
    range_post_progress(*j);
    range_post_progress(*j);
    EXPECT_EQ(posted.progress, 1);
}

TEST(RangeJob, ACancelledCountIsNotASuccess) {
    Job j;
    range_job_prepare(*j, bn_from_u64(0), bn_from_u64(100000000), 2);
    j->cancel.store(1);
    range_job_run(*j);
    EXPECT_FALSE(j->success);
    EXPECT_EQ(j->failure, RangeFailure::none);
}

TEST(RangeJob, MissingMemoryFailsTheCount) {
    const struct {
        const char* what;
        RangeBuffer buffer;
        bool forget_table;
        RangeFailure want;
    } cases[] = {
        {"chunk tallies", RangeBuffer::tallies, false, RangeFailure::no_memory},
        {"a worker's segment", RangeBuffer::segment, false, RangeFailure::no_memory},
        {"the sieving primes", RangeBuffer::sieve_table, true, RangeFailure::no_table},
    };
    for (const auto& c : cases) {
        if (c.forget_table) sieve_primes_forget();
        inject_range_allocation_fault(c.buffer);
        Job j = run_job(0, 50000000, 2);
        clear_range_allocation_faults();
        EXPECT_FALSE(j->success) << c.what;
        EXPECT_EQ(j->failure, c.want) << c.what;
    }
    EXPECT_TRUE(run_job(0, 1000, 2)->success);
}

}  // namespace
