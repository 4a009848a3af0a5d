// Moving a count's running tally from piece to piece.
#include "ranges/piece_tally.h"

namespace {

u64 piece_last_offset(const PieceTally& t) {
    if (t.piece_size == 0) return t.hi;
    const u64 start = t.lo + t.index * t.piece_size;
    // The last piece ends at hi; no start + size - 1 past it (or past 2^64).
    return t.hi - start < t.piece_size ? t.hi : start + t.piece_size - 1;
}

void open_piece(PieceTally& t) {
    RangeTally& r = t.tallies[t.index];
    u64* list = r.list;
    r = RangeTally{};
    r.list = list;
    t.tally = &r;
    t.any = false;
    t.piece_end = piece_last_offset(t);
}

// Positions become offsets; the piece is reported.
void close_piece(PieceTally& t) {
    RangeTally& r = *t.tally;
    if (r.count > 0) {
        r.first -= t.origin;
        r.last = t.prev - t.origin;
        r.gap_start = r.gap > 0 ? r.gap_start - t.origin : 0;
    }
    if (t.done != nullptr) t.done(t.done_user, t.index);
}

}  // namespace

void piece_tally_begin(PieceTally& t, RangeTally* tallies, u64 origin, u64 lo, u64 hi, u64 piece_size) {
    t.tallies = tallies;
    t.origin = origin;
    t.lo = lo;
    t.hi = hi;
    t.piece_size = piece_size;
    t.index = 0;
    open_piece(t);
}

void piece_tally_reach(PieceTally& t, u64 offset) {
    while (offset > t.piece_end) {
        close_piece(t);
        ++t.index;
        open_piece(t);
    }
}

void piece_tally_end(PieceTally& t) {
    piece_tally_reach(t, t.hi);
    close_piece(t);
}
