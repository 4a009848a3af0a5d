// The running tally of a count split into pieces: primes arrive in
// increasing order, as single positions or as words of the wheel bitmap,
// and each is added to the piece it lies in. A piece's twins and gaps join
// only primes of that piece; the pieces are joined later (range_job).
//
// Positions are values (From + offset) on the 64-bit path and offsets on
// the path above 2^64; `origin` turns them into offsets.
#pragma once
#include <bit>

#include "ranges/range_count.h"
#include "ranges/wheel30.h"

struct PieceTally {
    RangeTally* tallies = nullptr;
    u64 origin = 0;
    u64 lo = 0, hi = 0;  // offsets of the whole count
    u64 piece_size = 0;  // 0: one piece
    u64 index = 0;       // current piece
    u64 piece_end = 0;   // offset of its last number
    RangeTally* tally = nullptr;
    bool any = false;  // the current piece has a prime; prev is the latest
    u64 prev = 0;      // position
    PerPrime per_prime = nullptr;
    void* user = nullptr;
    PieceDone done = nullptr;
    void* done_user = nullptr;
};

void piece_tally_begin(PieceTally& t, RangeTally* tallies, u64 origin, u64 lo, u64 hi, u64 piece_size);
// Moves on to the piece holding offset (finishing those before it).
void piece_tally_reach(PieceTally& t, u64 offset);
// Finishes every remaining piece (after the whole count).
void piece_tally_end(PieceTally& t);
// Whether every prime must be seen one by one (a list with room, or a callback).
inline bool piece_tally_wants_each(const PieceTally& t) {
    return t.per_prime != nullptr || (t.tally->list != nullptr && t.tally->listed < RANGE_LIST_MAX);
}

// One prime at a position of the current piece.
inline void piece_tally_add(PieceTally& t, u64 position) {
    RangeTally& r = *t.tally;
    if (t.any) {
        const u64 d = position - t.prev;
        if (d == 2) ++r.twins;
        if (d > r.gap) {
            r.gap = d;
            r.gap_start = t.prev;
        }
    } else {
        r.first = position;
        t.any = true;
    }
    ++r.count;
    const u64 offset = position - t.origin;
    if (r.list != nullptr && r.listed < RANGE_LIST_MAX) r.list[r.listed++] = offset;
    if (t.per_prime != nullptr) t.per_prime(t.user, offset);
    t.prev = position;
}

// The fewest zero bytes that must lie between two primes of one word for
// their gap to exceed `gap` (8: no gap inside a word can).
inline int zero_bytes_needed(u64 gap) {
    if (gap < 58) return 0;
    const u64 z = (gap - 58) / 30 + 1;
    return z > 7 ? 8 : static_cast<int>(z);
}

// Whether the word holds a run of at least `run` zero bytes (run 1..7).
inline bool has_zero_byte_run(u64 w, int run) {
    constexpr u64 LOW7 = 0x7F7F7F7F7F7F7F7Full;
    u64 zero = ~(((w & LOW7) + LOW7) | w | LOW7);  // 0x80 in each zero byte
    for (int i = 1; i < run && zero != 0; ++i) zero &= zero >> 8;
    return zero != 0;
}

// The primes of one wheel word (bits already limited to the current piece)
// whose first value is base.
[[gnu::always_inline]] inline void piece_tally_word(PieceTally& t, u64 w, u64 base) {
    if (w == 0) return;
    if (piece_tally_wants_each(t)) {
        for (; w != 0; w &= w - 1) piece_tally_add(t, base + WORD_OFFSET[std::countr_zero(w)]);
        return;
    }
    RangeTally& r = *t.tally;
    r.count += static_cast<u64>(std::popcount(w));
    r.twins += static_cast<u64>(std::popcount(w & (w >> 1) & TWIN_LOW_BITS));
    const u64 first = base + WORD_OFFSET[std::countr_zero(w)];
    if (t.any) {
        const u64 d = first - t.prev;
        if (d == 2) ++r.twins;
        if (d > r.gap) {
            r.gap = d;
            r.gap_start = t.prev;
        }
    } else {
        r.first = first;
        t.any = true;
    }
    const int run = zero_bytes_needed(r.gap);
    if (run < 8 && (run == 0 || has_zero_byte_run(w, run))) {
        u64 prev = first;
        for (u64 rest = w & (w - 1); rest != 0; rest &= rest - 1) {
            const u64 v = base + WORD_OFFSET[std::countr_zero(rest)];
            if (v - prev > r.gap) {
                r.gap = v - prev;
                r.gap_start = prev;
            }
            prev = v;
        }
    }
    t.prev = base + WORD_OFFSET[63 - std::countl_zero(w)];
}
