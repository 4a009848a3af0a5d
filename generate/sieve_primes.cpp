// The sieving primes of the generation windows, and their bound by size.
//
// A prime w removes 1/w of a window's candidates (2/w for a safe prime,
// where q and 2q + 1 are both sieved), and costs one remainder of the
// window's start, a pass over the start's limbs shared by three primes.
// It pays while 2/w * survivors * (cost of a base-2 round) exceeds that
// remainder's cost. The round grows with the square of the size or more,
// the remainder linearly, so larger numbers are sieved further. Measured
// here (processor time per window of a safe prime, which tests every
// survivor, IFMA rounds, 30 windows each): 1,024 bits 10 % less with 2^18
// than with 2^16, 2,048 bits 28 % less with 2^19, 3,072 and 4,096 bits 24-26 %
// less with 2^20; at 512 bits every step past 2^16 costs more than it saves.
#include "generate/sieve_primes.h"

#include <vector>

namespace {

constexpr int ODD_PRIMES_BELOW_LIMIT = 82024;

struct Table {
    std::vector<std::uint32_t> p;
};

Table build() {
    Table table;
    table.p.reserve(ODD_PRIMES_BELOW_LIMIT);
    std::vector<unsigned char> composite(GEN_SIEVE_LIMIT / 2, 0);  // index k stands for 2k + 1
    for (std::uint32_t k = 1; k < GEN_SIEVE_LIMIT / 2; ++k) {
        if (composite[k] != 0) continue;
        const std::uint32_t p = 2 * k + 1;
        table.p.push_back(p);
        for (std::uint64_t m = static_cast<std::uint64_t>(p) * p / 2; m < GEN_SIEVE_LIMIT / 2; m += p)
            composite[m] = 1;
    }
    return table;
}

}  // namespace

SievePrimes gen_sieve_primes() {
    static const Table table = build();
    return SievePrimes{table.p.data(), static_cast<int>(table.p.size())};
}

std::uint32_t gen_sieve_bound(int bits) {
    if (bits <= 768) return 1u << 16;
    if (bits <= 1536) return 1u << 18;
    if (bits <= 2560) return 1u << 19;
    return 1u << 20;
}
