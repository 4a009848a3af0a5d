// method_self_check: each available method counts a known range with
// scan_range and must match its count and sum.
#include "speedtest/method_self_check.h"

#include <cstdio>

#include "speedtest/method_choice.h"
#include "speedtest/scan_range.h"
#include "speedtest/speed_methods.h"

namespace {

struct KnownRange {
    u64 lo;
    u64 count;
    u64 sum;
    const char* start_text;
};

constexpr u64 RANGE_LENGTH = u64{1} << 21;
constexpr KnownRange RANGES[2] = {
    {0, 155611, 156592635694ull, "0"},
    {u64{1} << 35, 86219, 2962552888879509ull, "2^35"},
};
constexpr int CHECKED_METHODS[] = {METHOD_BASIC, METHOD_THREE_ROUNDS, METHOD_ONE_ROUND, METHOD_FOUR_AT_ONCE,
                                   METHOD_AVX2,  METHOD_AVX512,       METHOD_SIEVE};

}  // namespace

int method_self_check(int which, std::string& text) {
    const KnownRange& range = RANGES[which == 0 ? 0 : 1];
    char line[200];
    int methods_run = 0;
    const ScanScratchPtr scratch = make_scan_scratch();
    for (int method : CHECKED_METHODS) {
        if (!method_available(method)) continue;
        const BlockTally t = scan_range(range.lo, range.lo + RANGE_LENGTH, 0, method, scratch.get());
        ++methods_run;
        if (t.count != range.count || t.sum != range.sum) {
            std::snprintf(line, sizeof line, "%s: %llu primes (expected %llu)", method_short_name(method),
                          static_cast<unsigned long long>(t.count),
                          static_cast<unsigned long long>(range.count));
            text = line;
            return 0;
        }
    }
    std::snprintf(line, sizeof line,
                  "%d methods each found all %llu primes in [%s, +2^21) with the right sum", methods_run,
                  static_cast<unsigned long long>(range.count), range.start_text);
    text = line;
    return 1;
}
