// printf conversion syntax: "%" flags* width? ("." precision)? length? letter.
// Widths and precisions are plain digits (no "*"); a "*" ends the scan as an
// unknown letter, which the formatter and the table check both treat as such.
#include "i18n/format_spec.h"

#include <type_traits>

namespace {

template <class Ch>
bool is_digit(Ch c) {
    return c >= '0' && c <= '9';
}

template <class Ch>
int read_number(const Ch* text, std::size_t& i) {
    long value = 0;
    while (is_digit(text[i])) {
        if (value < 100000) value = value * 10 + (text[i] - '0');
        ++i;
    }
    return static_cast<int>(value);
}

template <class Ch>
void read_flags(const Ch* text, std::size_t& i, Conversion& c) {
    for (;; ++i) {
        switch (text[i]) {
            case '-':
                c.left = true;
                break;
            case '0':
                c.zero = true;
                break;
            case '+':
                c.plus = true;
                break;
            case ' ':
                c.space = true;
                break;
            case '#':
                c.alternate = true;
                break;
            default:
                return;
        }
    }
}

template <class Ch>
LengthModifier read_modifier(const Ch* text, std::size_t& i) {
    switch (text[i]) {
        case 'h':
            if (text[i + 1] == 'h') return i += 2, LengthModifier::hh;
            return ++i, LengthModifier::h;
        case 'l':
            if (text[i + 1] == 'l') return i += 2, LengthModifier::ll;
            return ++i, LengthModifier::l;
        case 'L':
            return ++i, LengthModifier::L;
        case 'j':
            return ++i, LengthModifier::j;
        case 'z':
            return ++i, LengthModifier::z;
        case 't':
            return ++i, LengthModifier::t;
        default:
            return LengthModifier::none;
    }
}

template <class Ch>
bool find_conversion(const Ch* text, std::size_t& pos, Conversion& out) {
    if (text == nullptr) return false;
    for (std::size_t i = pos; text[i] != 0; ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        Conversion c;
        c.start = i;
        std::size_t j = i + 1;
        read_flags(text, j, c);
        if (is_digit(text[j])) c.width = read_number(text, j);
        if (text[j] == '.') {
            ++j;
            c.precision = read_number(text, j);
        }
        c.modifier = read_modifier(text, j);
        if (text[j] != 0) {
            auto unit = static_cast<std::make_unsigned_t<Ch>>(text[j]);
            c.letter = unit < 0x80 ? static_cast<char>(unit) : '?';
            ++j;
        }
        c.length = j - i;
        out = c;
        pos = j;
        return true;
    }
    return false;
}

}  // namespace

bool next_conversion(const char* text, std::size_t& pos, Conversion& out) {
    return find_conversion(text, pos, out);
}

bool next_conversion(const char16_t* text, std::size_t& pos, Conversion& out) {
    return find_conversion(text, pos, out);
}
