// Writing numbers as text: grouped decimal, plain digits in base 2/8/10/16,
// and digits laid out in blocks. Every writer takes an output buffer and its
// capacity in characters including the terminating zero, never writes past
// it (the text is cut there) and returns the length written.
#pragma once
#include "core/bignum.h"

// Most decimal digits of any BigNum (65 limbs, 4,160 bits).
constexpr int DECIMAL_DIGITS_MAX = 1253;
// Most characters of format_u128_grouped: 39 digits and 12 commas.
constexpr int U128_GROUPED_MAX = 51;

enum class LineEnd { lf, crlf };

int format_decimal_grouped(const BigNum& n, char* out, int capacity);
int format_u128_grouped(u128 v, char* out, int capacity);
// base 2, 8, 10 or 16; upper-case hex; zero is "0"; bits from 4,096 up read as zero.
int format_digits(const BigNum& n, int base, char* out, int capacity);

// Lays count digits out in blocks of `block`, per_line blocks on the first
// line and per_line - 1 indented ones on each later line. A further block is
// written only while block + 8 more characters fit in the capacity.
int layout_blocks(const char* digits, int count, int block, int per_line, LineEnd line_end, char* out,
                  int capacity);
// The capacity at which layout_blocks writes every block.
int layout_blocks_capacity(int count, int block, int per_line, LineEnd line_end);

// The decimal digits of n in blocks of 6, 10 blocks per line, CRLF line ends.
int digit_blocks_text(const BigNum& n, char* out, int capacity);
