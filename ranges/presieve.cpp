// Presieve patterns for the wheel sieve of the range count.
//
// Each group of primes has a pattern of period prod(p) wheel bytes (a byte
// is 30 numbers and gcd(30, p) = 1, so the multiples of p repeat every p
// bytes). A fill copies the first pattern from the segment's phase and ANDs
// in the others; each pattern is stored with PRESIEVE_SEGMENT_MAX bytes of
// overlap so a fill is one straight, vectorisable pass. The same idea as
// the pre-sieve of primesieve (Kim Walisch), which ANDs several buffers.
#include "ranges/presieve.h"

#include <mutex>

#include "ranges/range_memory.h"

namespace {

struct PatternGroup {
    int primes[4];
    int count;
};

// 7*11*13*17 = 17,017; 19*23*29 = 12,673; 31*37*41 = 47,027; 43*47*53 = 107,113 bytes.
constexpr PatternGroup GROUPS[] = {
    {{7, 11, 13, 17}, 4}, {{19, 23, 29}, 3}, {{31, 37, 41}, 3}, {{43, 47, 53}, 3}};
constexpr int GROUP_COUNT = 4;

struct Pattern {
    u8* bytes = nullptr;
    u64 period = 0;
};

Pattern g_patterns[GROUP_COUNT];
bool g_ready = false;
std::mutex g_lock;

bool build_pattern(const PatternGroup& g, Pattern& out) {
    u64 period = 1;
    for (int i = 0; i < g.count; ++i) period *= static_cast<u64>(g.primes[i]);
    u8* bytes = static_cast<u8*>(range_allocate(period + PRESIEVE_SEGMENT_MAX, RangeBuffer::presieve));
    if (bytes == nullptr) return false;
    for (u64 b = 0; b < period; ++b) {
        u8 v = 0xFF;
        for (int k = 0; k < 8; ++k) {
            const u64 value = WHEEL * b + static_cast<u64>(WHEEL_RESIDUE[k]);
            for (int i = 0; i < g.count; ++i)
                if (value % static_cast<u64>(g.primes[i]) == 0) v = static_cast<u8>(v & ~(1u << k));
        }
        bytes[b] = v;
    }
    for (u64 b = 0; b < PRESIEVE_SEGMENT_MAX; ++b) bytes[period + b] = bytes[b % period];
    out = Pattern{bytes, period};
    return true;
}

}  // namespace

bool presieve_ready() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_ready) return true;
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (g_patterns[i].bytes != nullptr) continue;
        if (!build_pattern(GROUPS[i], g_patterns[i])) return false;
    }
    g_ready = true;
    return true;
}

void presieve_fill(u8* seg, u64 first_byte, std::size_t bytes) {
    const u8* a = g_patterns[0].bytes + first_byte % g_patterns[0].period;
    const u8* b = g_patterns[1].bytes + first_byte % g_patterns[1].period;
    const u8* c = g_patterns[2].bytes + first_byte % g_patterns[2].period;
    const u8* d = g_patterns[3].bytes + first_byte % g_patterns[3].period;
    for (std::size_t i = 0; i < bytes; ++i) seg[i] = static_cast<u8>(a[i] & b[i] & c[i] & d[i]);
}
