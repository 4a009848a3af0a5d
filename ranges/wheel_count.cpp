// The 64-bit path of the range count: a segmented Sieve of Eratosthenes on
// the modulo-30 wheel (one bit per number prime to 30), presieved by the
// primes 7..53, crossing out by the table primes from 59 up to the sieve
// bound, each from p^2 so that the sieving primes themselves stay. When To
// is above (2^25 + 1)^2 - 1 the sieve bound is 2^25 and the survivors at or
// above (2^25 + 1)^2 are decided a block of segments at a time: put to
// the exact 64-bit test one by one, or, where that costs more (a wide block
// not far above 2^50), crossed out by the primes from 2^25 to the block's
// square root (large_cross.cpp). Either way exactly the primes remain.
//
// A prime joins the sieve in the first segment that reaches its square, so
// a cursor never points far ahead and fits 32 bits. The segments of one call
// run on, piece after piece, with their cursors carried over.
#include <algorithm>
#include <cstring>

#include "ranges/bucket_sieve.h"
#include "ranges/large_cross.h"
#include "ranges/presieve.h"
#include "ranges/range_memory.h"
#include "ranges/range_paths.h"
#include "ranges/survivor_test.h"
#include "ranges/wheel_cross.h"

namespace {

constexpr int SEGMENT_SHIFT = 18;
constexpr std::size_t SEGMENT_BYTES = std::size_t{1} << SEGMENT_SHIFT;  // 7,864,320 numbers
// Primes from here on hit a segment a few times at most: they wait in buckets.
constexpr u32 LARGE_PRIME_MIN = 1u << 19;
constexpr u32 SPARSE_PRIME_MIN = 1u << 16;
// A prime p waits at most 7p/30 + 1 bytes for its next hit (its first, when
// it joins at a segment's start; later steps are shorter).
static_assert((7 * static_cast<u64>(SIEVE_PRIME_LIMIT) / 30 + 1) / SEGMENT_BYTES + 2 < BUCKET_RING,
              "a prime's next hit lies within the ring of buckets");
static_assert(SEGMENT_BYTES <= PRESIEVE_SEGMENT_MAX && SEGMENT_BYTES % 8 == 0,
              "whole words, one presieve fill");
static_assert(static_cast<u64>(SEGMENT_BYTES) * 2 < (1ull << 29), "cursor bytes fit 29 bits");
static_assert(RANGE_CROSS_BLOCK_ONE_THREAD <= LARGE_CROSS_BLOCK_MAX, "a block fits the crossing's buckets");

constexpr u64 NO_TEST = ~u64{0};

struct WheelState {
    const RangeContext& ctx;
    PieceTally& tally;
    u64 from;      // From as a 64-bit value
    u64 vlo, vhi;  // the values counted
    u8* seg;
    WheelCursor* cursor;  // by table index, below large_start
    int active_end;       // table primes below this have joined
    int large_start;      // table primes from here on use the buckets
    int sparse_start;     // table primes from here on cross one multiple at a time
    BucketSieve* buckets;
    u64 test_from;        // survivors from this value on are tested (or crossed out)
    u64 block_bytes;      // a multiple of SEGMENT_BYTES
    u8* block = nullptr;  // taken when a block is first crossed out by the primes above the table
};

u64 segment_high_value(u64 first_byte, std::size_t bytes) {
    const u128 high = static_cast<u128>(WHEEL) * (first_byte + bytes) - 1;
    return high > ~u64{0} ? ~u64{0} : static_cast<u64>(high);
}

u64 table_prime_square(const SievePrimes& table, int i) {
    const u64 p = table.prime[i];
    return p * p;
}

// Presieve, restore the presieved primes, drop 1, cross out by the rest.
void sieve_segment(WheelState& s, u64 first_byte, std::size_t bytes) {
    presieve_fill(s.seg, first_byte, bytes);
    std::memset(s.seg + bytes, 0, (8 - bytes % 8) % 8);
    if (first_byte < 2) {
        for (int i = 3; i < PRESIEVE_TABLE_END; ++i) {
            const u32 p = s.ctx.table.prime[i];
            const u64 byte = p / WHEEL;
            if (byte >= first_byte && byte < first_byte + bytes)
                s.seg[byte - first_byte] |= static_cast<u8>(1u << wheel_bit(static_cast<int>(p % WHEEL)));
        }
        if (first_byte == 0) s.seg[0] &= static_cast<u8>(~1u);
    }
    const u64 high = segment_high_value(first_byte, bytes);
    const SievePrimes& table = s.ctx.table;
    for (; s.active_end < s.ctx.sieve_count && table_prime_square(table, s.active_end) <= high;
         ++s.active_end) {
        const WheelCursor c = wheel_cursor_at(table.wheel[s.active_end], first_byte, WHEEL * first_byte);
        if (s.active_end < s.large_start)
            s.cursor[s.active_end] = c;
        else
            bucket_add(*s.buckets, table.wheel[s.active_end], c);
    }
    // One visit per prime and segment: crossing out in smaller, L1-sized
    // blocks measured slower, since most primes then take few whole turns.
    const int medium_end = std::min(s.active_end, s.large_start);
    const int dense_end = std::min(medium_end, s.sparse_start);
    for (int i = PRESIEVE_TABLE_END; i < dense_end; ++i)
        s.cursor[i] = wheel_cross(s.seg, bytes, table.wheel[i], s.cursor[i]);
    for (int i = dense_end; i < medium_end; ++i)
        s.cursor[i] = wheel_cross_sparse(s.seg, bytes, table.wheel[i], s.cursor[i]);
    bucket_cross(*s.buckets, s.seg, bytes);
}

// Bit positions (from the segment's first bit) of the first number >= a
// and the last <= b; the range is empty when the first exceeds the last.
std::int64_t first_bit_position(u64 a, u64 first_byte) {
    return static_cast<std::int64_t>((a / WHEEL - first_byte) * 8) +
           first_bit_at_least(static_cast<int>(a % WHEEL));
}
std::int64_t last_bit_position(u64 b, u64 first_byte) {
    return static_cast<std::int64_t>((b / WHEEL - first_byte) * 8) +
           last_bit_at_most(static_cast<int>(b % WHEEL));
}

u64 load_word(const u8* seg, std::int64_t word) {
    u64 w;
    std::memcpy(&w, seg + word * 8, 8);
    return w;
}

void store_word(u8* seg, std::int64_t word, u64 w) {
    std::memcpy(seg + word * 8, &w, 8);
}

u64 word_mask(std::int64_t word, std::int64_t first, std::int64_t last) {
    u64 mask = ~u64{0};
    if (word == first / 64) mask &= ~u64{0} << (first % 64);
    if (word == last / 64) mask &= ~u64{0} >> (63 - last % 64);
    return mask;
}

// Survivors of a, b (values of this segment) that are not prime are cleared.
void test_survivors(WheelState& s, u64 first_byte, u64 a, u64 b) {
    a = std::max(a, s.test_from);
    if (a > b) return;
    const std::int64_t first = first_bit_position(a, first_byte), last = last_bit_position(b, first_byte);
    if (first > last) return;
    u64 value[64];
    int bit_of[64];
    bool prime[64];
    for (std::int64_t word = first / 64; word <= last / 64; ++word) {
        const u64 w = load_word(s.seg, word) & word_mask(word, first, last);
        const u64 base = WHEEL * (first_byte + 8 * static_cast<u64>(word));
        int count = 0;
        for (u64 rest = w; rest != 0; rest &= rest - 1, ++count) {
            bit_of[count] = std::countr_zero(rest);
            value[count] = base + WORD_OFFSET[bit_of[count]];
        }
        test_survivors_u64(value, count, prime);
        u64 composite = 0;
        for (int i = 0; i < count; ++i)
            if (!prime[i]) composite |= u64{1} << bit_of[i];
        if (composite != 0) store_word(s.seg, word, load_word(s.seg, word) & ~composite);
    }
}

// The primes of values a..b (one piece, this segment) into the tally; built
// twice, with and without the popcnt and bmi instructions.
[[gnu::always_inline]] inline void tally_span_body(WheelState& s, u64 first_byte, u64 a, u64 b) {
    const std::int64_t first = first_bit_position(a, first_byte), last = last_bit_position(b, first_byte);
    if (first > last) return;
    for (std::int64_t word = first / 64; word <= last / 64; ++word) {
        u64 w = load_word(s.seg, word);
        if (word == first / 64 || word == last / 64) w &= word_mask(word, first, last);
        piece_tally_word(s.tally, w, WHEEL * (first_byte + 8 * static_cast<u64>(word)));
    }
}

__attribute__((target("popcnt,bmi"))) void tally_span_fast(WheelState& s, u64 first_byte, u64 a, u64 b) {
    tally_span_body(s, first_byte, a, b);
}

void tally_span_generic(WheelState& s, u64 first_byte, u64 a, u64 b) {
    tally_span_body(s, first_byte, a, b);
}

bool has_popcnt_and_bmi() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0 && __builtin_cpu_supports("bmi") != 0;
    }();
    return has;
}

void tally_segment(WheelState& s, u64 first_byte, u64 a, u64 b) {
    const bool fast = has_popcnt_and_bmi();
    for (;;) {
        piece_tally_reach(s.tally, a - s.from);
        const u64 piece_high = s.from + s.tally.piece_end;
        const u64 end = std::min(b, piece_high);
        if (fast)
            tally_span_fast(s, first_byte, a, end);
        else
            tally_span_generic(s, first_byte, a, end);
        if (end == b) return;
        a = end + 1;
    }
}

// 2, 3 and 5 are not on the wheel.
void tally_below_seven(WheelState& s) {
    for (u64 p : {u64{2}, u64{3}, u64{5}}) {
        if (p < s.vlo || p > s.vhi) continue;
        piece_tally_reach(s.tally, p - s.from);
        piece_tally_add(s.tally, p);
    }
}

// The segments of one block, each sieved, its survivors tested when needed,
// and tallied.
RangeStatus run_tested_block(WheelState& s, u64 first_byte, u64 block_bytes) {
    for (u64 done = 0; done < block_bytes;) {
        if (cancel_requested(s.ctx.cancel)) return RangeStatus::stopped;
        const std::size_t bytes = static_cast<std::size_t>(std::min<u64>(SEGMENT_BYTES, block_bytes - done));
        const u64 byte = first_byte + done;
        sieve_segment(s, byte, bytes);
        const u64 a = std::max(s.vlo, WHEEL * byte);
        const u64 b = std::min(s.vhi, segment_high_value(byte, bytes));
        if (s.test_from != NO_TEST) test_survivors(s, byte, a, b);
        tally_segment(s, byte, a, b);
        done += bytes;
    }
    return RangeStatus::done;
}

// The segments of one block sieved side by side in the block buffer, then
// crossed out together by the primes above the table, then tallied.
RangeStatus run_crossed_block(WheelState& s, u64 first_byte, u64 block_bytes) {
    if (s.block == nullptr) {
        // Every later block is no longer than what is left from here.
        const u64 bytes = std::min(s.block_bytes, s.vhi / WHEEL - first_byte + 1);
        s.block = static_cast<u8*>(range_allocate(static_cast<std::size_t>(bytes) + 8, RangeBuffer::segment));
        if (s.block == nullptr) return RangeStatus::no_memory;
    }
    u8* const segment_buffer = s.seg;
    RangeStatus status = RangeStatus::done;
    for (u64 done = 0; done < block_bytes && status == RangeStatus::done;) {
        const std::size_t bytes = static_cast<std::size_t>(std::min<u64>(SEGMENT_BYTES, block_bytes - done));
        if (cancel_requested(s.ctx.cancel)) status = RangeStatus::stopped;
        s.seg = s.block + done;
        if (status == RangeStatus::done) sieve_segment(s, first_byte + done, bytes);
        done += bytes;
    }
    const u64 last = std::min(s.vhi, segment_high_value(first_byte, static_cast<std::size_t>(block_bytes)));
    if (status == RangeStatus::done)
        status = cross_large_primes(s.block, first_byte, static_cast<std::size_t>(block_bytes), last,
                                    s.ctx.cancel);
    for (u64 done = 0; done < block_bytes && status == RangeStatus::done;) {
        const std::size_t bytes = static_cast<std::size_t>(std::min<u64>(SEGMENT_BYTES, block_bytes - done));
        const u64 byte = first_byte + done;
        s.seg = s.block + done;
        tally_segment(s, byte, std::max(s.vlo, WHEEL * byte),
                      std::min(s.vhi, segment_high_value(byte, bytes)));
        done += bytes;
    }
    s.seg = segment_buffer;
    return status;
}

// Whether the block's survivors are better crossed out than tested.
bool crosses_block(const WheelState& s, u64 first_byte, u64 block_bytes) {
    if (s.test_from == NO_TEST) return false;
    const u64 a = std::max({s.vlo, WHEEL * first_byte, s.test_from});
    const u64 b = std::min(s.vhi, segment_high_value(first_byte, static_cast<std::size_t>(block_bytes)));
    return a <= b && large_cross_pays(a, b);
}

RangeStatus run_segments(WheelState& s) {
    tally_below_seven(s);
    const u64 last_byte = s.vhi / WHEEL;
    for (u64 first_byte = s.vlo / WHEEL;;) {
        const u64 left = last_byte - first_byte + 1;
        const u64 block_bytes = std::min<u64>(left, s.block_bytes);
        const RangeStatus status = crosses_block(s, first_byte, block_bytes)
                                       ? run_crossed_block(s, first_byte, block_bytes)
                                       : run_tested_block(s, first_byte, block_bytes);
        if (status != RangeStatus::done || left == block_bytes) return status;
        first_byte += block_bytes;
    }
}

}  // namespace

RangeStatus wheel_count(const RangeContext& context, PieceTally& tally) {
    if (!presieve_ready()) return RangeStatus::no_memory;
    const int large_start =
        std::max(PRESIEVE_TABLE_END, sieve_primes_up_to(context.table, LARGE_PRIME_MIN - 1));
    const int cursors = std::max(std::min(context.sieve_count, large_start), 1);
    u8* seg = static_cast<u8*>(range_allocate(SEGMENT_BYTES + 8, RangeBuffer::segment));
    auto* cursor =
        static_cast<WheelCursor*>(range_allocate(sizeof(WheelCursor) * cursors, RangeBuffer::segment));
    BucketSieve buckets;
    const std::size_t large = static_cast<std::size_t>(std::max(context.sieve_count - large_start, 0));
    const bool buckets_open = bucket_sieve_open(buckets, large, SEGMENT_SHIFT);
    RangeStatus status = RangeStatus::no_memory;
    if (seg != nullptr && cursor != nullptr && buckets_open) {
        const u64 from = context.from.len > 0 ? context.from.limb[0] : 0;
        const u64 root = EXACT_SIEVE_ROOT_MAX + 1;
        WheelState s{context,
                     tally,
                     from,
                     from + tally.lo,
                     from + tally.hi,
                     seg,
                     cursor,
                     PRESIEVE_TABLE_END,
                     large_start,
                     sieve_primes_up_to(context.table, SPARSE_PRIME_MIN - 1),
                     &buckets,
                     context.exact_by_sieve != 0 ? NO_TEST : root * root,
                     std::clamp<u64>(context.cross_block_bytes / SEGMENT_BYTES, 1,
                                     LARGE_CROSS_BLOCK_MAX / SEGMENT_BYTES) *
                         SEGMENT_BYTES};
        status = run_segments(s);
        range_release(s.block);
    }
    if (buckets_open) bucket_sieve_close(buckets);
    range_release(seg);
    range_release(cursor);
    return status;
}
