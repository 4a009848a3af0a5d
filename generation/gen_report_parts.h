// Pieces shared by the plain text and the page of the generation report:
// number texts in UTF-16 and the small facts both state.
#pragma once
#include <string>

#include "core/bignum.h"
#include "generate/generation_job.h"

// Appends add while out stays within capacity characters (the rest is cut).
void append_report(std::u16string& out, const std::u16string& add, std::size_t capacity);
std::u16string ascii_text(const std::string& s);
// 1,234,567
std::u16string grouped_count(u64 count);
std::u16string grouped_decimal(const BigNum& n);
int decimal_digits_of(const BigNum& n);
// Upper-case hex digits in blocks, CRLF line ends.
std::u16string hex_blocks(const BigNum& n, int block, int per_line);
// Decimal digits in blocks of six, ten to a line, CRLF line ends.
std::u16string decimal_blocks(const BigNum& n);
// A safe prime p = 7 (mod 8): 2 generates the subgroup of order q.
bool gen_generator_two(const GenerationJob& job);
