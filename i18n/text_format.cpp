// The formatter behind every table text: walks the format, copies literal
// characters and renders each conversion from its typed argument. Numbers are
// written by hand (integers) or by std::to_chars (fixed-point reals, exactly
// rounded from the binary value, half to even), which gives the same digits on
// every C library.
#include "i18n/text_format.h"

#include <charconv>
#include <cstring>

#include "i18n/format_spec.h"
#include "i18n/utf.h"

namespace {

constexpr int MAX_PRECISION = 100;

// Where the formatted characters go: a bounded buffer (which stops for good at
// the first character that does not fit) or a growing string.
template <class Ch>
class Output {
public:
    Output(Ch* buffer, std::size_t limit) : buffer_(buffer), limit_(limit) {}
    explicit Output(std::basic_string<Ch>& grow) : grow_(&grow) {}

    void put(char32_t c) {
        if (full_) return;
        Ch units[4];
        std::size_t n = encode(c, units);
        if (grow_ != nullptr) {
            grow_->append(units, n);
            return;
        }
        if (length_ + n > limit_) {
            full_ = true;
            return;
        }
        std::memcpy(buffer_ + length_, units, n * sizeof(Ch));
        length_ += n;
    }
    void repeat(char32_t c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    void put_ascii(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(static_cast<unsigned char>(s[i]));
    }
    std::size_t length() const { return length_; }

private:
    static char32_t valid(char32_t c) {
        return ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) ? REPLACEMENT_CHARACTER : c;
    }
    static std::size_t encode(char32_t c, char16_t* units) {
        c = valid(c);
        if (c < 0x10000) return units[0] = static_cast<char16_t>(c), 1;
        c -= 0x10000;
        units[0] = static_cast<char16_t>(0xD800 + (c >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    static std::size_t encode(char32_t c, char* units) {
        c = valid(c);
        if (c < 0x80) return units[0] = static_cast<char>(c), 1;
        if (c < 0x800) {
            units[0] = static_cast<char>(0xC0 | (c >> 6));
            units[1] = static_cast<char>(0x80 | (c & 0x3F));
            return 2;
        }
        if (c < 0x10000) {
            units[0] = static_cast<char>(0xE0 | (c >> 12));
            units[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            units[2] = static_cast<char>(0x80 | (c & 0x3F));
            return 3;
        }
        units[0] = static_cast<char>(0xF0 | (c >> 18));
        units[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        units[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        units[3] = static_cast<char>(0x80 | (c & 0x3F));
        return 4;
    }

    Ch* buffer_ = nullptr;
    std::size_t limit_ = 0;
    std::size_t length_ = 0;
    bool full_ = false;
    std::basic_string<Ch>* grow_ = nullptr;
};

// Counts up to max code points of a string argument (max < 0: no limit).
int count_code_points(const FormatArg& arg, int max) {
    int n = 0;
    if (arg.kind == FormatArg::Kind::text16 && arg.t16 != nullptr) {
        for (const char16_t* p = arg.t16; *p != 0 && n != max; ++n) next_code_point(p);
    } else if (arg.kind == FormatArg::Kind::text8 && arg.t8 != nullptr) {
        for (const char* p = arg.t8; *p != 0 && n != max; ++n) next_code_point(p);
    }
    return n;
}

template <class Ch>
void put_code_points(Output<Ch>& out, const FormatArg& arg, int count) {
    if (arg.kind == FormatArg::Kind::text16) {
        const char16_t* p = arg.t16;
        for (int i = 0; i < count; ++i) out.put(next_code_point(p));
    } else {
        const char* p = arg.t8;
        for (int i = 0; i < count; ++i) out.put(next_code_point(p));
    }
}

template <class Ch>
void put_padded(Output<Ch>& out, const Conversion& c, int body_width, auto&& put_body) {
    int pad = c.width > body_width ? c.width - body_width : 0;
    if (!c.left) out.repeat(' ', pad);
    put_body();
    if (c.left) out.repeat(' ', pad);
}

template <class Ch>
void put_string(Output<Ch>& out, const Conversion& c, const FormatArg& arg) {
    int n = count_code_points(arg, c.precision);
    put_padded(out, c, n, [&] { put_code_points(out, arg, n); });
}

template <class Ch>
void put_character(Output<Ch>& out, const Conversion& c, char32_t ch) {
    put_padded(out, c, 1, [&] { out.put(ch); });
}

// A sign (or nothing) and digits, laid out with the width, "0" and "-" flags.
template <class Ch>
void put_number(Output<Ch>& out, const Conversion& c, const char* sign, const char* digits, std::size_t n,
                bool zero_pad) {
    std::size_t sign_length = std::strlen(sign);
    int body = static_cast<int>(sign_length + n);
    int pad = c.width > body ? c.width - body : 0;
    if (c.left) {
        out.put_ascii(sign, sign_length);
        out.put_ascii(digits, n);
        out.repeat(' ', pad);
    } else if (zero_pad) {
        out.put_ascii(sign, sign_length);
        out.repeat('0', pad);
        out.put_ascii(digits, n);
    } else {
        out.repeat(' ', pad);
        out.put_ascii(sign, sign_length);
        out.put_ascii(digits, n);
    }
}

const char* plus_sign(const Conversion& c) {
    return c.plus ? "+" : c.space ? " " : "";
}

// Bits a negative value is read in by an unsigned conversion (Windows' long).
int modifier_bits(LengthModifier m) {
    switch (m) {
        case LengthModifier::hh:
            return 8;
        case LengthModifier::h:
            return 16;
        case LengthModifier::none:
        case LengthModifier::l:
            return 32;
        default:
            return 64;
    }
}

template <class Ch>
void put_integer(Output<Ch>& out, const Conversion& c, bool negative, std::uint64_t magnitude) {
    char digits[80];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned base = (c.letter == 'x' || c.letter == 'X') ? 16 : 10;
    const char* alphabet = c.letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    for (std::uint64_t v = magnitude; v != 0; v /= base) *--p = alphabet[v % base];
    int minimum = c.precision >= 0 ? c.precision : 1;
    if (minimum > 64) minimum = 64;
    while (end - p < minimum) *--p = '0';
    const char* sign = negative                                               ? "-"
                       : (base == 10 && (c.letter == 'd' || c.letter == 'i')) ? plus_sign(c)
                                                                              : "";
    if (base == 16 && c.alternate && magnitude != 0) sign = c.letter == 'X' ? "0X" : "0x";
    put_number(out, c, sign, p, static_cast<std::size_t>(end - p), c.zero && c.precision < 0);
}

template <class Ch>
void put_real(Output<Ch>& out, const Conversion& c, double value) {
    char digits[512];
    int precision = c.precision < 0 ? 6 : (c.precision > MAX_PRECISION ? MAX_PRECISION : c.precision);
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    const char* p = digits;
    const char* sign = plus_sign(c);
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    bool finite = *p >= '0' && *p <= '9';
    put_number(out, c, sign, p, static_cast<std::size_t>(result.ptr - p), c.zero && finite);
}

bool is_integer(const FormatArg& a) {
    return a.kind == FormatArg::Kind::signed_int || a.kind == FormatArg::Kind::unsigned_int;
}

bool is_string(const FormatArg& a) {
    return a.kind == FormatArg::Kind::text16 || a.kind == FormatArg::Kind::text8;
}

// Renders one conversion; false when the argument does not suit it.
template <class Ch>
bool put_conversion(Output<Ch>& out, const Conversion& c, const FormatArg& a) {
    switch (c.letter) {
        case 'd':
        case 'i':
            if (a.kind == FormatArg::Kind::signed_int) {
                std::uint64_t magnitude =
                    a.s < 0 ? 0 - static_cast<std::uint64_t>(a.s) : static_cast<std::uint64_t>(a.s);
                put_integer(out, c, a.s < 0, magnitude);
                return true;
            }
            if (a.kind == FormatArg::Kind::unsigned_int) return put_integer(out, c, false, a.u), true;
            return false;
        case 'u':
        case 'x':
        case 'X':
            if (a.kind == FormatArg::Kind::unsigned_int) return put_integer(out, c, false, a.u), true;
            if (a.kind == FormatArg::Kind::signed_int) {
                std::uint64_t v = static_cast<std::uint64_t>(a.s);
                int bits = modifier_bits(c.modifier);
                if (a.s < 0 && bits < 64) v &= (std::uint64_t{1} << bits) - 1;
                put_integer(out, c, false, v);
                return true;
            }
            return false;
        case 'f':
        case 'F':
            if (a.kind == FormatArg::Kind::real) return put_real(out, c, a.d), true;
            if (a.kind == FormatArg::Kind::signed_int)
                return put_real(out, c, static_cast<double>(a.s)), true;
            if (a.kind == FormatArg::Kind::unsigned_int)
                return put_real(out, c, static_cast<double>(a.u)), true;
            return false;
        case 'c':
            if (a.kind == FormatArg::Kind::character) return put_character(out, c, a.c), true;
            if (is_integer(a)) return put_character(out, c, static_cast<char32_t>(a.u)), true;
            return false;
        case 's':
            if (is_string(a)) return put_string(out, c, a), true;
            return false;
        default:
            return false;
    }
}

template <class Ch>
void run(Output<Ch>& out, const Ch* format, const FormatArg* args, std::size_t count) {
    if (format == nullptr) return;
    const FormatArg* next = args;
    const FormatArg* last = args + (args == nullptr ? 0 : count);
    std::size_t pos = 0;
    while (format[pos] != 0) {
        if (format[pos] != '%') {
            const Ch* p = format + pos;
            out.put(next_code_point(p));
            pos = static_cast<std::size_t>(p - format);
            continue;
        }
        if (format[pos + 1] == '%') {
            out.put('%');
            pos += 2;
            continue;
        }
        Conversion c;
        std::size_t end = pos;
        next_conversion(format, end, c);
        if (c.letter == 0) {  // the format ends inside the conversion: keep it as written
            for (std::size_t i = pos; i < end; ++i) out.put(static_cast<char32_t>(format[i]));
            pos = end;
            continue;
        }
        bool written = next != last && put_conversion(out, c, *next);
        if (next != last) ++next;
        if (!written) out.put('?');
        pos = end;
    }
}

template <class Ch>
std::size_t format_into(Ch* out, std::size_t capacity, const Ch* format, const FormatArg* args,
                        std::size_t count) {
    if (capacity == 0 || out == nullptr) return 0;
    Output<Ch> sink(out, capacity - 1);
    run(sink, format, args, count);
    out[sink.length()] = 0;
    return sink.length();
}

template <class Ch>
std::basic_string<Ch> format_string(const Ch* format, const FormatArg* args, std::size_t count) {
    std::basic_string<Ch> result;
    Output<Ch> sink(result);
    run(sink, format, args, count);
    return result;
}

}  // namespace

std::size_t format_text(char16_t* out, std::size_t capacity, const char16_t* format, const FormatArg* args,
                        std::size_t count) {
    return format_into(out, capacity, format, args, count);
}

std::size_t format_utf8(char* out, std::size_t capacity, const char* format, const FormatArg* args,
                        std::size_t count) {
    return format_into(out, capacity, format, args, count);
}

std::u16string format_text(const char16_t* format, const FormatArg* args, std::size_t count) {
    return format_string(format, args, count);
}

std::string format_utf8(const char* format, const FormatArg* args, std::size_t count) {
    return format_string(format, args, count);
}

std::size_t format_text(char16_t* out, std::size_t capacity, const char16_t* format,
                        std::initializer_list<FormatArg> args) {
    return format_into(out, capacity, format, args.begin(), args.size());
}

std::size_t format_utf8(char* out, std::size_t capacity, const char* format,
                        std::initializer_list<FormatArg> args) {
    return format_into(out, capacity, format, args.begin(), args.size());
}

std::u16string format_text(const char16_t* format, std::initializer_list<FormatArg> args) {
    return format_string(format, args.begin(), args.size());
}

std::string format_utf8(const char* format, std::initializer_list<FormatArg> args) {
    return format_string(format, args.begin(), args.size());
}

bool format_supports(char letter) {
    switch (letter) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'f':
        case 'F':
        case 'c':
        case 's':
            return true;
        default:
            return false;
    }
}
