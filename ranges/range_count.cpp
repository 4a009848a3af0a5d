// range_setup chooses the method and the sieve bound; range_count and
// range_count_pieces run one of the two counting paths over a span of
// offsets.
#include "ranges/range_count.h"

#include <cmath>

#include "ranges/range_paths.h"

namespace {

constexpr u64 BIG_BOUND_OVER_1024_BITS = 65536;
constexpr u64 BIG_BOUND_OVER_256_BITS = 262144;
constexpr u64 BIG_BOUND = 4194304;

u64 low_u64(const BigNum& n) {
    return n.len > 0 ? n.limb[0] : 0;
}

RangeStatus run_path(const RangeContext& context, PieceTally& tally) {
    const RangeStatus status = context.big != 0 ? big_count(context, tally) : wheel_count(context, tally);
    if (status == RangeStatus::done) piece_tally_end(tally);
    return status;
}

}  // namespace

u64 isqrt_u64(u64 n) {
    u64 r = static_cast<u64>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && static_cast<u128>(r) * r > n) --r;
    while (static_cast<u128>(r + 1) * (r + 1) <= n) ++r;
    return r;
}

bool range_setup(RangeContext& context, const BigNum& from, const BigNum& to, const CancelFlag* cancel) {
    context = RangeContext{};
    context.from = from;
    context.cancel = cancel;
    context.width = low_u64(bn_sub(to, from));
    const int bits = bn_bit_length(to);
    context.big = bits > 64 ? 1 : 0;
    u64 bound;
    if (context.big != 0) {
        bound = bits > 1024 ? BIG_BOUND_OVER_1024_BITS : bits > 256 ? BIG_BOUND_OVER_256_BITS : BIG_BOUND;
    } else {
        const u64 root = isqrt_u64(low_u64(to));
        bound = root < EXACT_SIEVE_ROOT_MAX ? root : EXACT_SIEVE_ROOT_MAX;
        context.exact_by_sieve = root <= EXACT_SIEVE_ROOT_MAX ? 1 : 0;
    }
    context.table = sieve_primes(bound);
    if (context.table.count == 0) return false;
    context.sieve_count = sieve_primes_up_to(context.table, bound);
    context.cross_block_bytes = RANGE_CROSS_BLOCK_ONE_THREAD;
    return true;
}

RangeStatus range_count(const RangeContext& context, u64 lo, u64 hi, RangeTally& tally, PerPrime per_prime,
                        void* user) {
    PieceTally pieces;
    piece_tally_begin(pieces, &tally, context.big != 0 ? 0 : low_u64(context.from), lo, hi, 0);
    pieces.per_prime = per_prime;
    pieces.user = user;
    return run_path(context, pieces);
}

RangeStatus range_count_pieces(const RangeContext& context, u64 lo, u64 hi, u64 piece_size,
                               RangeTally* tallies, PieceDone done, void* done_user) {
    PieceTally pieces;
    piece_tally_begin(pieces, tallies, context.big != 0 ? 0 : low_u64(context.from), lo, hi, piece_size);
    pieces.done = done;
    pieces.done_user = done_user;
    return run_path(context, pieces);
}
