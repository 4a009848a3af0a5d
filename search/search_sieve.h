// The sieve window of the nearest-prime search.
#pragma once
#include <cstdint>

#include "search/search_job.h"

static_assert(SEARCH_WINDOW <= 65536, "offsets are kept in 16 bits");

// Offset k of a window with start s stands for s + 2k (up) or s - 2k (down).
struct SearchWindow {
    unsigned char survivor[SEARCH_WINDOW];
    std::uint16_t offset[SEARCH_WINDOW];  // the survivors, in increasing order
    int count = 0;
};

// Marks the offsets whose candidate has no odd prime factor below 65,536 and
// lists them. The start must be odd and above 65,536 (so that no candidate is
// itself one of the sieving primes).
void sieve_search_window(const BigNum& start, SearchDirection direction, SearchWindow& window);
// Upward near the top of the range: drops the survivors beyond 2^4096 - 1.
void drop_survivors_beyond_range(const BigNum& start, SearchWindow& window);
// The candidate of offset k: start + 2k or start - 2k. Upward, false when it
// leaves the 4,096-bit range.
bool search_candidate(const BigNum& start, SearchDirection direction, int k, BigNum& out);
