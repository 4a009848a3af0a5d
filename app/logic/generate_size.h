// The Generate screen's size box: what it holds as a number of bits.
#pragma once
#include <cstddef>

constexpr int GENERATE_SIZE_TEXT_MAX = 100000;

// The size typed in the box: decimal digits, with blanks and commas ignored.
// -1 when there is no digit, any other character, or a value above 100,000.
int generate_size_from_text(const char16_t* text, std::size_t length);
// Whether the Generate button may start a generation of this type-list
// index and size text (the size rules of the kind).
bool generate_size_accepted(int type_index, const char16_t* text, std::size_t length);
