// The common entry point of the speed-test methods: count the primes of a
// range of whole blocks with one method.
#pragma once
#include "core/u128.h"

struct BlockTally {
    u64 count = 0;   // primes found
    u64 sum = 0;     // their sum (modulo 2^64; a single block's sum always fits)
    u64 tested = 0;  // numbers that went to a primality test (0 for the sieve)
    u64 last = 0;    // the last prime found (0 when none)
};

// The primes of [lo, hi) in increasing order with method 0..7 (6 counts as
// 3 on the processor). lo is 0 or a multiple of 65,536 and hi - lo a
// multiple of 65,536. Below 2^31 the 32-bit methods run, from 2^31 up the
// 64-bit ones; a range across 2^31 is scanned as its two parts. For lo = 0
// the prime 2 comes first. A target other than 0 stops right after the
// target-th prime: last is that prime and count = target (or fewer when
// the range holds fewer). Re-entrant; each thread has its own buffers.
BlockTally scan_range(u64 lo, u64 hi, u64 target, int method);

// Takes the calling thread's scan buffers now; false when they cannot be
// had (scan_range then counts with the exact test one number at a time).
bool scan_buffers_ready();
