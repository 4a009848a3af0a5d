// The path above 2^64 of the range count: a byte per number, segments of
// 262,144 numbers sieved by the table primes up to the bound range_setup
// chose (each prime's next multiple carried from segment to segment), then a
// base-2 round and the strong Lucas test on each survivor. A test that
// stops on the cancel flag reads as passed, so the flag is checked after
// every test and a stopped count never takes that number as prime.
#include <algorithm>
#include <cstring>

#include "core/lucas.h"
#include "core/miller_rabin.h"
#include "ranges/range_memory.h"
#include "ranges/range_paths.h"

namespace {

constexpr u64 SEGMENT_NUMBERS = 262144;

struct BigState {
    const RangeContext& ctx;
    PieceTally& tally;
    u8* mark;
    u32* next;  // per table prime: offset of its next multiple from the segment's start
};

void start_sieve(BigState& s, const BigNum& start) {
    for (int i = 0; i < s.ctx.sieve_count; ++i) {
        const u64 g = s.ctx.table.prime[i];
        s.next[i] = static_cast<u32>((g - bn_mod_small(start, g)) % g);
    }
}

void sieve_segment(BigState& s, u64 length) {
    std::memset(s.mark, 1, length);
    for (int i = 0; i < s.ctx.sieve_count; ++i) {
        const u64 g = s.ctx.table.prime[i];
        u64 off = s.next[i];
        for (; off < length; off += g) s.mark[off] = 0;
        s.next[i] = static_cast<u32>(off - length);
    }
}

// Tests the survivors of the segment starting at offset `first`; false when
// the cancel flag stopped it.
bool test_segment(BigState& s, const BigNum& segment_start, u64 first, u64 length) {
    for (u64 k = 0; k < length; ++k) {
        if (s.mark[k] == 0) continue;
        BigNum n = segment_start;
        bn_add_small(n, k);
        const bool passed = mr_base2_bignum(n, s.ctx.cancel) && lucas_strong(n, s.ctx.cancel);
        if (cancel_requested(s.ctx.cancel)) return false;
        if (!passed) continue;
        piece_tally_reach(s.tally, first + k);
        piece_tally_add(s.tally, first + k);
    }
    return true;
}

}  // namespace

RangeStatus big_count(const RangeContext& context, PieceTally& tally) {
    u8* mark = static_cast<u8*>(range_allocate(SEGMENT_NUMBERS, RangeBuffer::segment));
    u32* next = static_cast<u32*>(range_allocate(
        sizeof(u32) * static_cast<std::size_t>(std::max(context.sieve_count, 1)), RangeBuffer::segment));
    if (mark == nullptr || next == nullptr) {
        range_release(mark);
        range_release(next);
        return RangeStatus::no_memory;
    }
    BigState s{context, tally, mark, next};
    BigNum start = context.from;
    bn_add_small(start, tally.lo);
    start_sieve(s, start);
    RangeStatus status = RangeStatus::done;
    for (u64 first = tally.lo;;) {
        if (cancel_requested(context.cancel)) {
            status = RangeStatus::stopped;
            break;
        }
        const u64 length = std::min<u64>(SEGMENT_NUMBERS, tally.hi - first + 1);
        sieve_segment(s, length);
        if (!test_segment(s, start, first, length)) {
            status = RangeStatus::stopped;
            break;
        }
        if (tally.hi - first < SEGMENT_NUMBERS) break;
        first += SEGMENT_NUMBERS;
        bn_add_small(start, SEGMENT_NUMBERS);
    }
    range_release(mark);
    range_release(next);
    return status;
}
