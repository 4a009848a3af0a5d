// Runs one routine on up to 256 threads, index 0 on the calling thread.
#pragma once

constexpr int PARALLEL_MAX_THREADS = 256;

using ParallelRoutine = void (*)(void* job, int index);

// Runs routine(job, i) for i = 0 .. min(count, 256) - 1 and returns when all
// have finished. A thread that cannot be created is skipped (its index never
// runs), so routines share their work through counters in the job. Returns
// how many indices ran.
int parallel_run(int count, ParallelRoutine routine, void* job);
