// Helpers of the range suites: a count of a u64 or big range in one piece,
// and a plain reference tally that tests every number on its own.
#pragma once
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/prime_u64.h"
#include "ranges/range_count.h"

namespace range_test {

inline BigNum big(const char* decimal) {
    BigNum n;
    std::u16string text(decimal, decimal + std::char_traits<char>::length(decimal));
    parse_number(text.data(), text.size(), n);
    return n;
}

struct Counted {
    RangeStatus status = RangeStatus::no_memory;
    RangeTally tally;
    RangeContext context;
};

inline Counted count(const BigNum& from, const BigNum& to, const CancelFlag* cancel = nullptr,
                     PerPrime per_prime = nullptr, void* user = nullptr) {
    Counted c;
    if (!range_setup(c.context, from, to, cancel)) return c;
    c.status = range_count(c.context, 0, c.context.width, c.tally, per_prime, user);
    return c;
}

inline Counted count(u64 from, u64 to) {
    return count(bn_from_u64(from), bn_from_u64(to));
}

// Every number of from..to tested by the exact 64-bit test.
inline RangeTally reference(u64 from, u64 to) {
    RangeTally t;
    bool any = false;
    u64 prev = 0;
    for (u64 v = from;; ++v) {
        if (prime_test_u64(v)) {
            if (any) {
                if (v - prev == 2) ++t.twins;
                if (v - prev > t.gap) {
                    t.gap = v - prev;
                    t.gap_start = prev - from;
                }
            } else {
                t.first = v - from;
                any = true;
            }
            ++t.count;
            t.last = v - from;
            prev = v;
        }
        if (v == to) break;
    }
    return t;
}

inline std::string describe(const RangeTally& t) {
    return "count " + std::to_string(t.count) + ", twins " + std::to_string(t.twins) + ", gap " +
           std::to_string(t.gap) + " at +" + std::to_string(t.gap_start) + ", first +" +
           std::to_string(t.first) + ", last +" + std::to_string(t.last);
}

// The fields that mean something (first, last and gap_start only with primes).
inline std::string summary(const RangeTally& t) {
    RangeTally s;
    s.count = t.count;
    s.twins = t.twins;
    s.gap = t.gap;
    if (t.count > 0) {
        s.first = t.first;
        s.last = t.last;
    }
    if (t.gap > 0) s.gap_start = t.gap_start;
    return describe(s);
}

}  // namespace range_test
