// Reading the numbers the user types: decimal, or 0x hex, 0b binary, 0o octal,
// with separators, up to 2^4096 - 1.
#pragma once
#include <cstddef>

#include "core/bignum.h"

enum ParseCode : int {
    PARSE_OK = 0,
    PARSE_INVALID = -1,    // invalid character, or a digit not allowed in the base
    PARSE_TOO_LARGE = -2,  // more than 4,096 bits, or more digits than the digit limit
    PARSE_EMPTY = -3,      // no digits at all (also a bare prefix such as "0x")
};

constexpr int MAX_DECIMAL_DIGITS = 1300;
constexpr int MAX_PREFIXED_DIGITS = 4200;

// What the reader saw, reported for every result code (the number-entry label
// shows the base and digit count also when the text is invalid or too large).
struct NumberTextInfo {
    int base = 10;   // 2, 8, 10 or 16
    int digits = 0;  // digits in that base, leading zeros included
};

// Returns a ParseCode; value is written only when the code is PARSE_OK.
int parse_number(const char16_t* text, std::size_t length, BigNum& value, NumberTextInfo* info = nullptr);
