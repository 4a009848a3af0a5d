// Reading printf-style conversions ("%-34ls", "%.3f", "%llu") out of a text.
// Shared by the program's formatter and by the check of the language tables,
// so both see the same conversions.
#pragma once
#include <cstddef>

enum class LengthModifier { none, hh, h, l, ll, L, j, z, t };

struct Conversion {
    std::size_t start = 0;   // index of the "%"
    std::size_t length = 0;  // characters from the "%" through the letter
    bool left = false;       // "-"
    bool zero = false;       // "0"
    bool plus = false;       // "+"
    bool space = false;      // " "
    bool alternate = false;  // "#"
    int width = -1;          // -1: none
    int precision = -1;      // -1: none
    LengthModifier modifier = LengthModifier::none;
    char letter = 0;  // 0 when the text ends inside the conversion
};

// Finds the first conversion at or after pos and sets pos just past it; "%%"
// is a literal percent sign and is skipped. Returns false when there is none.
bool next_conversion(const char* text, std::size_t& pos, Conversion& out);
bool next_conversion(const char16_t* text, std::size_t& pos, Conversion& out);
