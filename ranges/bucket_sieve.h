// Buckets for the large sieving primes of the wheel sieve: a prime that
// hits a segment at most a few times is not visited in every segment but
// kept in the bucket of the next segment it hits.
#pragma once
#include <cstddef>

#include "ranges/wheel_cross.h"

constexpr int BUCKET_RING = 32;  // segments ahead a prime can wait
constexpr std::size_t BUCKET_BLOCK_ENTRIES = 1024;

struct BucketEntry {
    u32 packed_prime;
    WheelCursor cursor;  // relative to the first byte of its bucket's segment
};

struct BucketBlock {
    BucketBlock* next;
    u32 count;
    BucketEntry entry[BUCKET_BLOCK_ENTRIES];
};

struct BucketSieve {
    BucketBlock* storage = nullptr;
    BucketBlock* free_blocks = nullptr;
    BucketBlock* slot[BUCKET_RING] = {};
    u64 segment = 0;  // the current segment's number
    int shift = 0;    // log2 of the segment's bytes
};

// Room for `primes` large primes in segments of 2^segment_shift bytes; false
// when there is no memory for it.
bool bucket_sieve_open(BucketSieve& b, std::size_t primes, int segment_shift);
void bucket_sieve_close(BucketSieve& b);
// Adds a prime whose cursor is relative to the current segment.
void bucket_add(BucketSieve& b, u32 packed_prime, WheelCursor cursor);
// Crosses out the current segment's bucket in seg[0 .. bytes) and moves to
// the next segment (bytes is the full segment size except for the last).
void bucket_cross(BucketSieve& b, u8* seg, std::size_t bytes);
