// A batch of sieve survivors whose base-2 rounds run on several threads.
#pragma once
#include <atomic>
#include <cstdint>

#include "search/search_job.h"

constexpr int TEST_BATCH_MAX = 2 * SEARCH_MAX_THREADS;

struct TestBatch {
    const BigNum* start = nullptr;
    SearchDirection direction = SearchDirection::up;
    const std::uint16_t* offsets = nullptr;     // window offsets, increasing
    int count = 0;                              // at most TEST_BATCH_MAX
    std::atomic<int> next{0};                   // the next index to claim
    unsigned char passed[TEST_BATCH_MAX] = {};  // per candidate: its base-2 round passed
    const CancelFlag* cancel = nullptr;
};

// The parallel_run routine: claims candidates one at a time and runs the
// base-2 round on each, until all are claimed or the batch is stopped.
void test_batch(void* batch, int index);
