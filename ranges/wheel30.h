// The modulo-30 wheel of the range sieve: a byte holds the 8 numbers
// 30b + {1, 7, 11, 13, 17, 19, 23, 29} (bit k for residue k), the only ones
// of each 30 that 2, 3 and 5 do not divide.
#pragma once
#include <array>
#include <cstdint>

#include "core/u128.h"

using u8 = std::uint8_t;

constexpr int WHEEL = 30;
constexpr std::array<int, 8> WHEEL_RESIDUE = {1, 7, 11, 13, 17, 19, 23, 29};

// The bit of residue r (0..29), or -1 when r shares a factor with 30.
constexpr int wheel_bit(int r) {
    for (int k = 0; k < 8; ++k)
        if (WHEEL_RESIDUE[k] == r) return k;
    return -1;
}

// Value offset of bit k of a 64-bit word (8 bytes) from the word's first value.
constexpr std::array<u8, 64> make_word_offsets() {
    std::array<u8, 64> t{};
    for (int k = 0; k < 64; ++k) t[k] = static_cast<u8>(WHEEL * (k >> 3) + WHEEL_RESIDUE[k & 7]);
    return t;
}
constexpr std::array<u8, 64> WORD_OFFSET = make_word_offsets();

// Bit pairs (k, k + 1) of a word that are twin candidates p, p + 2:
// 11 and 13 (bits 2, 3), 17 and 19 (bits 4, 5), 29 and the next byte's 31
// (bit 7, next byte's bit 0). The mask marks the lower bit of each pair.
constexpr u64 TWIN_LOW_BITS = 0x9494949494949494ull;

// Bits of byte positions 0..29 within a byte: the first bit whose residue is
// at least r (8 when none), and the last bit whose residue is at most r
// (-1 when none).
constexpr int first_bit_at_least(int r) {
    for (int k = 0; k < 8; ++k)
        if (WHEEL_RESIDUE[k] >= r) return k;
    return 8;
}
constexpr int last_bit_at_most(int r) {
    for (int k = 7; k >= 0; --k)
        if (WHEEL_RESIDUE[k] <= r) return k;
    return -1;
}
