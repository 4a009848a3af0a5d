// The prime number theorem's count for a range and the saved list's size.
#include "ranges/pnt_estimate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MIDPOINT_STEPS = 4000;
constexpr double LIST_QUESTION_PRIMES = 50000000;

}  // namespace

u64 pnt_estimate(const BigNum& from, const BigNum& to) {
    const BigNum span = bn_sub(to, from);
    const u64 width = span.len > 0 ? span.limb[0] : 0;
    const double n = static_cast<double>(width) + 1.0;
    double estimate;
    if (bn_bit_length(to) > 64) {
        const double ln_to =
            (to.len - 1) * 64 * std::log(2.0) + std::log(static_cast<double>(to.limb[to.len - 1]));
        estimate = n / ln_to;
    } else {
        const double start = from.len > 0 ? static_cast<double>(from.limb[0]) : 0.0;
        const double step = n / MIDPOINT_STEPS;
        double sum = 0;
        for (int i = 0; i < MIDPOINT_STEPS; ++i)
            sum += 1.0 / std::log(std::max(3.0, start + (i + 0.5) * step));
        estimate = sum * step;
    }
    return static_cast<u64>(std::floor(estimate + 0.5));
}

ListSizeQuestion list_size_question(u64 width, int to_bits) {
    ListSizeQuestion q;
    const double primes = static_cast<double>(width) / (0.6931 * to_bits + 1);
    q.million_primes = primes / 1e6;
    q.megabytes = (0.30103 * to_bits + 2) * primes / 1e6;
    q.ask = primes > LIST_QUESTION_PRIMES;
    return q;
}
