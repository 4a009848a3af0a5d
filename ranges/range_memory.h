// The buffers of a range count, allocated through one seam so that tests
// can make any of them fail and see the count report it.
#pragma once
#include <cstddef>

enum class RangeBuffer : int {
    sieve_table,  // the table of sieving primes (once per process)
    presieve,     // the presieve patterns (once per process)
    segment,      // a worker's segment and its sieving state
    tallies,      // a count's chunk tallies and list storage
    count,
};

// Uninitialised storage of the given size, or nullptr when the system has
// none (or a test planned a failure). Release with range_release.
void* range_allocate(std::size_t bytes, RangeBuffer kind);
void range_release(void* block);

// Tests: the next `count` allocations of that kind fail after `skip` succeed.
void inject_range_allocation_fault(RangeBuffer kind, int skip = 0, int count = 1);
void clear_range_allocation_faults();
