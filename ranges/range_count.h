// Counting the primes, twin pairs and the largest gap of a range From..To.
//
// Three methods by the size of To: a segmented Sieve of Eratosthenes alone
// (exact) while floor(sqrt(To)) <= 2^25; below 2^64 a sieve by the primes
// below 2^25 and the exact 64-bit test on each survivor; above 2^64 a sieve
// by small primes and Baillie-PSW (a base-2 round, then the strong Lucas
// test) on each survivor, for ranges of at most 10,000,000 numbers. Every
// prime is handled as its offset from From.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/bignum.h"
#include "core/cancel.h"
#include "ranges/sieve_primes.h"

constexpr int RANGE_LIST_MAX = 10000;           // primes a tally lists at most
constexpr u64 BIG_RANGE_WIDTH_MAX = 9999999;    // above 2^64: To - From at most
constexpr u64 EXACT_SIEVE_ROOT_MAX = 33554432;  // floor(sqrt(To)) up to this: sieving alone decides
constexpr int RANGE_TEXT_MAX = 1400;            // characters of a From or To text
constexpr std::size_t RANGE_CROSS_BLOCK_ONE_THREAD = std::size_t{1} << 24;  // see RangeContext

struct RangeContext {
    BigNum from;
    u64 width = 0;                    // To - From: the range holds width + 1 numbers
    std::int32_t big = 0;             // To has more than 64 bits
    std::int32_t sieve_count = 0;     // table primes used
    std::int32_t exact_by_sieve = 0;  // no survivor needs a test
    const CancelFlag* cancel = nullptr;
    SievePrimes table;
    // Bytes of the wheel bitmap crossed out together by the primes above the
    // table (a multiple of 256 KiB, at most 16 MiB): longer blocks find those
    // primes fewer times, at a block's memory per thread.
    std::size_t cross_block_bytes = 0;
};

// One counted piece. Offsets are from From; gap_start, first and last mean
// nothing while count is 0.
struct RangeTally {
    u64 count = 0;
    u64 twins = 0;      // p, p + 2 both in the piece
    u64 gap = 0;        // largest difference of consecutive primes of the piece
    u64 gap_start = 0;  // the prime before the earliest largest gap
    u64 first = 0;
    u64 last = 0;
    u64* list = nullptr;  // room for RANGE_LIST_MAX offsets, or none
    std::int32_t listed = 0;
};

enum class RangeStatus {
    done,
    stopped,    // the cancel flag was seen: the tally is incomplete
    no_memory,  // a buffer could not be allocated: nothing was counted
};

// Called with each prime's offset, in increasing order.
using PerPrime = void (*)(void* user, u64 offset);
// Called when piece `index` of a count_pieces call is complete.
using PieceDone = void (*)(void* user, u64 index);

// Fills the context and chooses the method (From <= To). False when the
// table of sieving primes could not be built: nothing can be counted then.
bool range_setup(RangeContext& context, const BigNum& from, const BigNum& to, const CancelFlag* cancel);

// Counts the offsets lo..hi (lo <= hi <= width) into tally (zeroed first,
// its list kept).
RangeStatus range_count(const RangeContext& context, u64 lo, u64 hi, RangeTally& tally, PerPrime per_prime,
                        void* user);

// Counts lo..hi as consecutive pieces of piece_size numbers (the last one
// shorter), piece k into tallies[k], in one pass that carries the sieve from
// piece to piece. done (may be null) hears of each finished piece.
RangeStatus range_count_pieces(const RangeContext& context, u64 lo, u64 hi, u64 piece_size,
                               RangeTally* tallies, PieceDone done, void* done_user);

// floor(sqrt(n)).
u64 isqrt_u64(u64 n);
