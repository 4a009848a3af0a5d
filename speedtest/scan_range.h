// The common entry point of the speed-test methods: count the primes of a
// range of whole blocks with one method.
#pragma once
#include <memory>

#include "core/u128.h"

struct BlockTally {
    u64 count = 0;   // primes found
    u64 sum = 0;     // their sum (modulo 2^64; a single block's sum always fits)
    u64 tested = 0;  // numbers that went to a primality test (0 for the sieve)
    u64 last = 0;    // the last prime found (0 when none)
};

// The work space of scan_range (about half a megabyte): one per thread that
// scans, owned by the caller and kept between calls, so that a scan takes no
// memory of its own. It is not kept in the threads' own storage: under the
// Windows runtime an object of a thread's storage that has a destructor can
// deadlock the thread's end.
struct ScanScratch;
struct ScanScratchFree {
    void operator()(ScanScratch* scratch) const;
};
using ScanScratchPtr = std::unique_ptr<ScanScratch, ScanScratchFree>;
// Null when the memory cannot be had.
ScanScratchPtr make_scan_scratch();

// The primes of [lo, hi) in increasing order with method 0..7 (6 counts as
// 3 on the processor). lo is 0 or a multiple of 65,536 and hi - lo a
// multiple of 65,536. Below 2^31 the 32-bit methods run, from 2^31 up the
// 64-bit ones; a range across 2^31 is scanned as its two parts. For lo = 0
// the prime 2 comes first. A target other than 0 stops right after the
// target-th prime: last is that prime and count = target (or fewer when
// the range holds fewer). Re-entrant as long as no two threads share a
// scratch; without one (null) every odd number gets the exact test.
BlockTally scan_range(u64 lo, u64 hi, u64 target, int method, ScanScratch* scratch);
// A one-off scan with a scratch of its own for the call.
BlockTally scan_range(u64 lo, u64 hi, u64 target, int method);
