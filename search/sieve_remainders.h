// The remainders of one number by every prime of a table, for the candidate
// sieves of the nearest-prime and pair searches.
#pragma once
#include <cstdint>

#include "core/bignum.h"

// Calls visit(index, remainder) with s mod primes[index] for every index in
// 0 .. count - 1, in order. Consecutive primes are multiplied into one
// modulus below 2^64, so one pass over the limbs of s serves three or four
// primes (each prime must be below 2^32).
template <typename Visit>
void for_each_remainder(const BigNum& s, const std::uint32_t* primes, int count, Visit visit) {
    int first = 0;
    while (first < count) {
        u64 product = primes[first];
        int end = first + 1;
        while (end < count && product <= UINT64_MAX / primes[end]) product *= primes[end++];
        const u64 r = bn_mod_small(s, product);
        for (int i = first; i < end; ++i) visit(i, static_cast<std::uint32_t>(r % primes[i]));
        first = end;
    }
}
