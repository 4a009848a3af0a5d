// Bucket sieve for the large sieving primes, after Tomás Oliveira e Silva's
// cache-friendly segmented sieve (also primesieve's EratBig): each segment
// has a bucket of (prime, place) entries; crossing out a segment empties its
// bucket, and each prime goes into the bucket of the next segment it hits.
// The segments ahead form a ring, since a prime below 2^25 never hits more
// than BUCKET_RING segments ahead.
#include "ranges/bucket_sieve.h"

#include "ranges/range_memory.h"
#include "ranges/sieve_primes.h"

namespace {

BucketBlock* take_block(BucketSieve& b) {
    BucketBlock* block = b.free_blocks;
    b.free_blocks = block->next;
    block->next = nullptr;
    block->count = 0;
    return block;
}

void give_block(BucketSieve& b, BucketBlock* block) {
    block->next = b.free_blocks;
    b.free_blocks = block;
}

}  // namespace

bool bucket_sieve_open(BucketSieve& b, std::size_t primes, int segment_shift) {
    // Every prime sits in one entry; each slot may have one part-filled block
    // and one more block is taken while a bucket is being emptied.
    const std::size_t blocks = primes / BUCKET_BLOCK_ENTRIES + 1 + BUCKET_RING + 2;
    b = BucketSieve{};
    b.shift = segment_shift;
    b.storage = static_cast<BucketBlock*>(range_allocate(sizeof(BucketBlock) * blocks, RangeBuffer::segment));
    if (b.storage == nullptr) return false;
    for (std::size_t i = 0; i < blocks; ++i) give_block(b, &b.storage[i]);
    return true;
}

void bucket_sieve_close(BucketSieve& b) {
    range_release(b.storage);
    b = BucketSieve{};
}

void bucket_add(BucketSieve& b, u32 packed_prime, WheelCursor cursor) {
    const u64 ahead = cursor >> (b.shift + 3);
    BucketBlock*& head = b.slot[(b.segment + ahead) % BUCKET_RING];
    if (head == nullptr || head->count == BUCKET_BLOCK_ENTRIES) {
        BucketBlock* block = take_block(b);
        block->next = head;
        head = block;
    }
    const WheelCursor place = static_cast<WheelCursor>(cursor - (ahead << (b.shift + 3)));
    head->entry[head->count++] = BucketEntry{packed_prime, place};
}

void bucket_cross(BucketSieve& b, u8* seg, std::size_t bytes) {
    BucketBlock* list = b.slot[b.segment % BUCKET_RING];
    b.slot[b.segment % BUCKET_RING] = nullptr;
    ++b.segment;  // new entries are placed relative to the next segment
    while (list != nullptr) {
        BucketBlock* next = list->next;
        for (u32 i = 0; i < list->count; ++i) {
            const BucketEntry& e = list->entry[i];
            bucket_add(b, e.packed_prime, wheel_cross_sparse(seg, bytes, e.packed_prime, e.cursor));
        }
        give_block(b, list);
        list = next;
    }
}
