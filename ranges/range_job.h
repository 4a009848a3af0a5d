// One count of a range on every processor thread: the range is cut into
// chunks, the chunks are counted in parallel, each into its own tally, and
// the tallies are joined in chunk order (a twin pair or a gap that crosses
// a chunk boundary is counted once, by the join).
#pragma once
#include <atomic>

#include "platform/platform.h"
#include "ranges/range_count.h"

constexpr u64 CHUNK_SIZE_MIN = 4194304;             // numbers
constexpr u64 CHUNK_TARGET_COUNT = 4096;            // wide ranges: about this many chunks
constexpr u64 CHUNK_SIZE_WHOLE_RANGE = 1ull << 52;  // 0 .. 2^64 - 1
constexpr int LISTED_CHUNKS = 16;                   // chunks that record their first primes
constexpr int RANGE_THREADS_MAX = 64;
constexpr double RANGE_PROGRESS_SECONDS = 0.2;

enum class RangeFailure {
    none,
    no_table,   // the sieving primes could not be built
    no_memory,  // a segment, the tallies or the list storage could not be allocated
};

struct RangeJob {
    // Set before the count starts.
    BigNum from, to;  // From <= To
    int threads = 1;
    PerPrime per_prime = nullptr;  // Save List: every prime, one thread, no list
    void* per_prime_user = nullptr;
    MessageSink sink;  // MSG_RANGE_PROGRESS while counting

    CancelFlag cancel{0};
    RangeContext context;
    u64 chunk_size = 0, chunk_count = 0;
    u64 group_size = 1, group_count = 0;  // consecutive chunks handed out together
    std::atomic<u64> next_group{0};
    std::atomic<u64> finished_chunks{0};
    std::atomic<int> failed_memory{0};
    RangeTally* chunk_tallies = nullptr;     // chunk_count of them while counting
    u64* list_storage = nullptr;             // LISTED_CHUNKS * RANGE_LIST_MAX offsets while counting
    std::atomic<double> progress_posted{0};  // clock_seconds of the latest progress message

    // The outcome.
    RangeTally totals;  // its list points at `list`
    u64 list[RANGE_LIST_MAX] = {};
    double seconds = 0;
    bool success = false;
    RangeFailure failure = RangeFailure::none;
};

// Clears the outcome and the counters for a new count of from..to (the
// caller orders them); threads is clamped to 1..64.
void range_job_prepare(RangeJob& job, const BigNum& from, const BigNum& to, int threads);
// Counts (or, with per_prime, walks every prime on this thread) and fills
// the outcome. Runs on the range thread; posts progress, not the end.
void range_job_run(RangeJob& job);
// Posts MSG_RANGE_PROGRESS when RANGE_PROGRESS_SECONDS have passed since the last.
void range_post_progress(RangeJob& job);

// The chunk rules: about 4,096 chunks of at least 4,194,304 numbers.
u64 range_chunk_size(u64 width);
u64 range_chunk_count(u64 width, u64 chunk_size);
// Joins chunk tallies in chunk order into totals and lists the first primes.
void range_join(const RangeTally* tallies, u64 count, RangeTally& totals, u64* list);

// The processor threads a count uses: all of them, at most 64, at least 1.
int range_thread_count();
