// scan_range: block by block, each method's test, then the count in
// increasing order with the target stop.
//   method 0: the basic test on every odd number (basic_test.cpp);
//   methods 1-5: pre-sieve to 4,093, the survivor list, the method's kernel
//     (method_kernels.cpp), then for 2-5 the pseudoprime tables, except in
//     a range that ends above 2^38, where every survivor gets the exact
//     64-bit test instead;
//   method 7: the exact sieve, 16 blocks at a time so that the starting
//     points of the sieve primes are found once per 16 blocks; above 2^40,
//     where primes below 2^20 no longer prove a number prime, the flagged
//     numbers get the exact 64-bit test too.
#include "speedtest/scan_range.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/prime_u64.h"
#include "speedtest/basic_test.h"
#include "speedtest/method_kernels.h"
#include "speedtest/presieve.h"
#include "speedtest/pseudoprime_tables.h"
#include "speedtest/small_prime_tables.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr u64 TWO_31 = u64{1} << 31;
constexpr u64 TWO_38 = u64{1} << 38;
constexpr u64 TWO_40 = u64{1} << 40;
constexpr u64 SIEVE_CHUNK_BLOCKS = 16;
constexpr int LANE_SLACK = 64;

}  // namespace

struct ScanScratch {
    std::uint8_t flags[BLOCK_FLAGS];
    std::uint8_t pass[BLOCK_FLAGS + LANE_SLACK];
    u32 list32[BLOCK_FLAGS + LANE_SLACK];
    u64 list64[BLOCK_FLAGS + LANE_SLACK];
    std::unique_ptr<std::uint8_t[]> sieve;  // SIEVE_CHUNK_BLOCKS blocks of flags, taken when needed
};

namespace {

// The running tally with its target stop.
struct Counter {
    BlockTally tally;
    u64 target = 0;

    bool done() const { return target != 0 && tally.count >= target; }
    // Adds a prime; true when the target is reached.
    bool add(u64 p) {
        ++tally.count;
        tally.sum += p;
        tally.last = p;
        return done();
    }
};

void scan_basic(Counter& c, u64 lo, u64 hi) {
    for (u64 n = lo + 1; n < hi; n += 2) {
        ++c.tally.tested;
        if (basic_is_prime(n) && c.add(n)) return;
    }
}

bool count_flags(Counter& c, const std::uint8_t* flags, u64 lo, u64 count, bool verify) {
    for (u64 i = 0; i < count; ++i) {
        if (flags[i] == 0) continue;
        const u64 n = lo + 2 * i + 1;
        if (verify && !prime_test_u64(n)) continue;
        if (c.add(n)) return true;
    }
    return false;
}

void scan_sieve(Counter& c, ScanScratch& b, u64 lo, u64 hi) {
    if (!b.sieve) b.sieve.reset(new (std::nothrow) std::uint8_t[SIEVE_CHUNK_BLOCKS * BLOCK_FLAGS]);
    const u64 chunk_blocks = b.sieve ? SIEVE_CHUNK_BLOCKS : 1;
    std::uint8_t* flags = b.sieve ? b.sieve.get() : b.flags;
    for (u64 at = lo; at < hi && !c.done();) {
        const u64 length = std::min(hi - at, chunk_blocks * SPEED_BLOCK);
        sieve_range(flags, at, length);
        count_flags(c, flags, at, length / 2, at + length > TWO_40);
        at += length;
    }
}

// Methods 1-5 on one block below 2^31.
bool scan_block32(Counter& c, ScanScratch& b, int method, u64 lo, TableCursor& cursor,
                  const SpeedKernels& kernels) {
    presieve_block(b.flags, lo);
    const int count = survivors32(b.flags, lo, b.list32);
    c.tally.tested += static_cast<u64>(count);
    kernel32(method, b.list32, count, b.pass, kernels);
    if (method != METHOD_THREE_ROUNDS) strike_pseudoprimes32(b.list32, count, b.pass, cursor);
    for (int i = 0; i < count; ++i)
        if (b.pass[i] != 0 && c.add(b.list32[i])) return true;
    return false;
}

// Methods 1-5 on one block from 2^31 up.
bool scan_block64(Counter& c, ScanScratch& b, int method, u64 lo, bool exact, TableCursor& cursor,
                  const SpeedKernels& kernels) {
    presieve_block(b.flags, lo);
    const int count = survivors64(b.flags, lo, b.list64);
    c.tally.tested += static_cast<u64>(count);
    kernel64(method, b.list64, count, b.pass, exact, kernels);
    if (!exact && method != METHOD_THREE_ROUNDS) strike_pseudoprimes64(b.list64, count, b.pass, cursor);
    for (int i = 0; i < count; ++i)
        if (b.pass[i] != 0 && c.add(b.list64[i])) return true;
    return false;
}

// One part of the range that lies wholly below 2^31 or wholly above.
void scan_part(Counter& c, ScanScratch* b, int method, u64 lo, u64 hi, u64 range_hi) {
    if (c.done() || lo >= hi) return;
    if (method == METHOD_BASIC || b == nullptr) {
        scan_basic(c, lo, hi);
        return;
    }
    if (method == METHOD_SIEVE) {
        scan_sieve(c, *b, lo, hi);
        return;
    }
    const SpeedKernels kernels = speed_kernels();
    TableCursor cursor = table_cursor(lo);
    const bool exact = range_hi > TWO_38;
    for (u64 block = lo; block < hi; block += SPEED_BLOCK) {
        const bool reached = hi <= TWO_31 ? scan_block32(c, *b, method, block, cursor, kernels)
                                          : scan_block64(c, *b, method, block, exact, cursor, kernels);
        if (reached) return;
    }
}

}  // namespace

void ScanScratchFree::operator()(ScanScratch* scratch) const {
    delete scratch;
}

ScanScratchPtr make_scan_scratch() {
    return ScanScratchPtr(new (std::nothrow) ScanScratch);
}

BlockTally scan_range(u64 lo, u64 hi, u64 target, int method) {
    const ScanScratchPtr scratch = make_scan_scratch();
    return scan_range(lo, hi, target, method, scratch.get());
}

BlockTally scan_range(u64 lo, u64 hi, u64 target, int method, ScanScratch* b) {
    if (method == METHOD_GRAPHICS) method = METHOD_FOUR_AT_ONCE;
    Counter c;
    c.target = target;
    if (method < 0 || method >= SPEED_METHOD_COUNT || lo >= hi) return c.tally;
    if (lo == 0 && c.add(2)) return c.tally;
    scan_part(c, b, method, lo, std::min(hi, TWO_31), hi);
    scan_part(c, b, method, std::max(lo, TWO_31), hi, hi);
    return c.tally;
}
