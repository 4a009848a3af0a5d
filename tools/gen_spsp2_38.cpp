// Writes speedtest/spsp2_table38.cpp: every odd composite n with
// 2^32 < n < 2^38 that passes the base-2 strong test, ascending.
//
// Testing every odd number would take hours; the candidates come from the
// order of 2 instead. Let P be the largest prime factor of such an n and
// m = n / P. From 2^(n-1) = 1 (mod P) and P = 1 (mod ord_P(2)) follows
// ord_P(2) | m - 1, so n lies on the progression P * (1 + k * ord_P(2)).
// The same observation drives Pinch's and Feitsma's enumerations of the
// base-2 pseudoprimes (R. Pinch, "The pseudoprimes up to 10^13", ANTS IV,
// 2000). Three cases by the size of P:
//   P <= 256:          n is 256-smooth; every such product is tried.
//   256 < P <= 2^19:   every prime P, its order from the factors of P - 1,
//                      every m = 1 (mod ord) with n in range.
//   P > 2^19:          m < 2^19, so d = ord_P(2) < 2^19 and P | 2^d - 1. For
//                      d <= 64 the factors of 2^d - 1 come from factor_u64;
//                      above, every P = 1 (mod d) up to 2^38 / (d + 1) is
//                      checked for 2^d = 1 (mod P).
// Every candidate gets mr_base2_u64; duplicates (an n reached through more
// than one P) go at the sort. Usage:
//   gen_spsp2_38 [output path]   (default speedtest/spsp2_table38.cpp)
// Run once; the generated file is committed as data. Takes several minutes.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "core/mont.h"
#include "core/prime_u64.h"
#include "factor/factor_u64.h"

namespace {

constexpr u64 LOW = u64{1} << 32;   // exclusive
constexpr u64 HIGH = u64{1} << 38;  // exclusive
constexpr u64 SMOOTH_BOUND = 256;
constexpr u64 MIDDLE_BOUND = u64{1} << 19;  // sqrt(HIGH)
constexpr u64 FACTORED_ORDERS = 64;         // 2^d - 1 fits 64 bits
constexpr int EXPECTED_COUNT = 10792;
constexpr int VALUES_PER_LINE = 6;

std::vector<u64> odd_primes_up_to(u64 limit) {
    std::vector<unsigned char> composite(limit + 1, 0);
    std::vector<u64> primes;
    for (u64 i = 3; i <= limit; i += 2) {
        if (composite[i] != 0) continue;
        primes.push_back(i);
        for (u64 j = i * i; j <= limit; j += 2 * i) composite[j] = 1;
    }
    return primes;
}

struct Collector {
    std::vector<u64> found;
    u64 candidates = 0;

    void test(u64 n) {
        ++candidates;
        if (n > LOW && n < HIGH && (n & 1) != 0 && mr_base2_u64(n)) found.push_back(n);
    }
};

// 2^e mod p in 64-bit Montgomery form (square, and double for each 1 bit).
bool two_power_is_one(u64 p, u64 e) {
    const u64 inv = inverse_u64(p);
    const u64 one = mont64_one(p);
    u64 x = one;
    for (int bit = 63 - std::countl_zero(e); bit >= 0; --bit) {
        x = mont64_mul(p, inv, x, x);
        if (((e >> bit) & 1) != 0) {
            x = x >= p - x ? x - (p - x) : x + x;
        }
    }
    return x == one;
}

u64 order_of_two(u64 p, const std::vector<u64>& small_primes) {
    u64 order = p - 1;
    u64 rest = p - 1;
    auto reduce_by = [&](u64 q) {
        while (order % q == 0 && two_power_is_one(p, order / q)) order /= q;
    };
    if ((rest & 1) == 0) {
        reduce_by(2);
        rest >>= std::countr_zero(rest);
    }
    for (u64 q : small_primes) {
        if (q * q > rest) break;
        if (rest % q != 0) continue;
        reduce_by(q);
        while (rest % q == 0) rest /= q;
    }
    if (rest > 1) reduce_by(rest);
    return order;
}

// n = p * m for every m = 1 (mod order), m >= order + 1, with n in range.
void walk_progression(Collector& out, u64 p, u64 order) {
    u64 m = order + 1;
    const u64 m_low = LOW / p + 1;
    if (m < m_low) m = 1 + (m_low - 1 + order - 1) / order * order;
    // n odd needs m odd: with an odd order only every other step.
    u64 step = order;
    if ((order & 1) != 0) {
        step = 2 * order;
        if ((m & 1) == 0) m += order;
    }
    for (; m < HIGH / p + 1; m += step) {
        const u64 n = p * m;
        if (n >= HIGH) break;
        out.test(n);
    }
}

void smooth_products(Collector& out, const std::vector<u64>& primes, std::size_t start, u64 n) {
    if (n > LOW) out.test(n);
    for (std::size_t i = start; i < primes.size() && primes[i] <= SMOOTH_BOUND; ++i) {
        if (n > (HIGH - 1) / primes[i]) break;
        smooth_products(out, primes, i, n * primes[i]);
    }
}

void large_factor_orders(Collector& out, const std::vector<u64>& small_primes) {
    std::vector<u64> seen;
    for (u64 d = 20; d < MIDDLE_BOUND; ++d) {
        const u64 p_max = (HIGH - 1) / (d + 1);
        if (p_max <= MIDDLE_BOUND) break;
        if (d <= FACTORED_ORDERS) {
            const u64 mersenne = d == 64 ? ~u64{0} : (u64{1} << d) - 1;
            const FactorsU64 f = factor_u64(mersenne);
            for (int i = 0; i < f.count; ++i) {
                const u64 p = f.prime[i];
                if (p <= MIDDLE_BOUND || p > p_max || std::find(seen.begin(), seen.end(), p) != seen.end())
                    continue;
                seen.push_back(p);
                walk_progression(out, p, order_of_two(p, small_primes));
            }
            continue;
        }
        const u64 step = (d & 1) != 0 ? 2 * d : d;
        u64 p = 1 + (MIDDLE_BOUND / step + 1) * step;
        for (; p <= p_max; p += step) {
            if (!two_power_is_one(p, d) || !prime_test_u64(p)) continue;
            const u64 order = order_of_two(p, small_primes);
            if (order == d) walk_progression(out, p, order);  // smaller orders come at their own d
        }
        if (d % 4096 == 0)
            std::fprintf(stderr, "  order %llu of %llu\n", (unsigned long long)d,
                         (unsigned long long)MIDDLE_BOUND);
    }
}

bool write_table(const char* path, const std::vector<u64>& values) {
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    std::fprintf(f,
                 "// The %zu odd composites n with 2^32 < n < 2^38 that pass the base-2\n"
                 "// strong test, ascending. Generated by tools/gen_spsp2_38.cpp; do not edit.\n"
                 "#include \"speedtest/spsp2_table38.h\"\n\n"
                 "const std::uint64_t SPSP2_38_TABLE[SPSP2_38_COUNT] = {\n",
                 values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool line_start = i % VALUES_PER_LINE == 0;
        const bool line_end = i % VALUES_PER_LINE == VALUES_PER_LINE - 1 || i + 1 == values.size();
        std::fprintf(f, "%s%lluull,%s", line_start ? "    " : " ", static_cast<unsigned long long>(values[i]),
                     line_end ? "\n" : "");
    }
    std::fprintf(f, "};\n");
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "speedtest/spsp2_table38.cpp";
    const std::vector<u64> primes = odd_primes_up_to(MIDDLE_BOUND);
    Collector out;

    smooth_products(out, primes, 0, 1);
    std::fprintf(stderr, "smooth: %llu candidates\n", static_cast<unsigned long long>(out.candidates));
    for (u64 p : primes)
        if (p > SMOOTH_BOUND) walk_progression(out, p, order_of_two(p, primes));
    std::fprintf(stderr, "middle: %llu candidates\n", static_cast<unsigned long long>(out.candidates));
    large_factor_orders(out, primes);
    std::fprintf(stderr, "large: %llu candidates\n", static_cast<unsigned long long>(out.candidates));

    std::sort(out.found.begin(), out.found.end());
    out.found.erase(std::unique(out.found.begin(), out.found.end()), out.found.end());
    std::printf("%zu base-2 strong pseudoprimes in (2^32, 2^38)\n", out.found.size());
    if (out.found.size() != static_cast<std::size_t>(EXPECTED_COUNT)) {
        std::fprintf(stderr, "expected %d values; table not written\n", EXPECTED_COUNT);
        return 1;
    }
    if (!write_table(path, out.found)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}
