// The program's own printf-style formatter for the texts of the language
// tables. The C libraries disagree on %s, %ls, %hs and %lu in wide formats
// and on rounding; this one reads typed arguments and gives the same text on
// every build.
//
// Conversions: %d %i %u %x %X (with h, hh, l, ll, j, z, t), %f (%.Nf), %c and
// %lc, %s %ls %hs, and %%; flags "-", "0", "+", " ", a width and a precision.
// Any string argument (UTF-8 or UTF-16) fits any of %s, %ls and %hs, and is
// written in the encoding of the output; widths and string precisions count
// code points. A missing argument, or one that does not suit its conversion,
// is written as "?"; so is an unknown conversion letter.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct FormatArg {
    enum class Kind : std::uint8_t { signed_int, unsigned_int, real, text16, text8, character };
    Kind kind;
    union {
        std::int64_t s;
        std::uint64_t u;
        double d;
        const char16_t* t16;
        const char* t8;
        char32_t c;
    };

    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, wchar_t>) FormatArg(T v)
        : kind(Kind::signed_int), s(v) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, wchar_t>) FormatArg(T v)
        : kind(Kind::unsigned_int), u(v) {}
    FormatArg(double v) : kind(Kind::real), d(v) {}
    FormatArg(const char16_t* v) : kind(Kind::text16), t16(v) {}
    FormatArg(const std::u16string& v) : kind(Kind::text16), t16(v.c_str()) {}
    FormatArg(const char* v) : kind(Kind::text8), t8(v) {}
    FormatArg(const std::string& v) : kind(Kind::text8), t8(v.c_str()) {}
    FormatArg(char v) : kind(Kind::character), c(static_cast<unsigned char>(v)) {}
    FormatArg(char16_t v) : kind(Kind::character), c(v) {}
    FormatArg(char32_t v) : kind(Kind::character), c(v) {}
    FormatArg(wchar_t v) : kind(Kind::character), c(static_cast<char32_t>(v)) {}
#ifdef _WIN32
    // Windows' wchar_t texts are UTF-16.
    FormatArg(const wchar_t* v) : kind(Kind::text16), t16(reinterpret_cast<const char16_t*>(v)) {}
#endif
    FormatArg(bool) = delete;
};

// Writes at most capacity - 1 units and a terminating zero (nothing when the
// capacity is 0), never splitting a character; returns the units written.
std::size_t format_text(char16_t* out, std::size_t capacity, const char16_t* format,
                        std::initializer_list<FormatArg> args);
std::size_t format_utf8(char* out, std::size_t capacity, const char* format,
                        std::initializer_list<FormatArg> args);

std::u16string format_text(const char16_t* format, std::initializer_list<FormatArg> args);
std::string format_utf8(const char* format, std::initializer_list<FormatArg> args);

// The same with the arguments in an array (for argument lists built at run time).
std::size_t format_text(char16_t* out, std::size_t capacity, const char16_t* format, const FormatArg* args,
                        std::size_t count);
std::size_t format_utf8(char* out, std::size_t capacity, const char* format, const FormatArg* args,
                        std::size_t count);
std::u16string format_text(const char16_t* format, const FormatArg* args, std::size_t count);
std::string format_utf8(const char* format, const FormatArg* args, std::size_t count);

// Whether the formatter knows a conversion letter.
bool format_supports(char letter);
