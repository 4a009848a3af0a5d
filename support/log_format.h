// LogFormat: the format argument of log(). It can only be made from a
// format known when the program is compiled, and it is checked then against
// the arguments that go with it, so caller text can only reach the log as
// an argument ("%s") and never be read as a format, and a conversion that
// does not fit its argument (say %lu for a 64-bit value on Windows, where
// long is 32 bits) does not build.
#pragma once
#include <cstddef>
#include <type_traits>

namespace log_format_check {

// What a printf conversion needs of its argument after the default promotions.
struct ArgKind {
    char kind;          // 'i' integer, 'f' floating, 's' char string, 'p' other pointer, '?' unsupported
    std::size_t bytes;  // size of an integer or floating argument
};

template <typename T>
consteval ArgKind kind_of() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return {'i', sizeof(int)};
    } else if constexpr (std::is_integral_v<U>) {
        return {'i', sizeof(U) < sizeof(int) ? sizeof(int) : sizeof(U)};
    } else if constexpr (std::is_floating_point_v<U>) {
        return {'f', sizeof(U) < sizeof(double) ? sizeof(double) : sizeof(U)};
    } else if constexpr (std::is_array_v<U>) {
        return {std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char> ? 's' : 'p', 0};
    } else if constexpr (std::is_pointer_v<U>) {
        return {std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char> ? 's' : 'p', 0};
    } else {
        return {'?', 0};
    }
}

// Not constexpr on purpose: reaching one of these while the compiler checks
// a format stops the build, and the name says why.
void log_format_has_more_conversions_than_arguments();
void log_format_has_fewer_conversions_than_arguments();
void log_format_conversion_does_not_fit_its_argument();
void log_format_conversion_not_allowed_in_the_log();

consteval bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one conversion (after its '%') and says what argument it wants.
consteval ArgKind conversion_at(const char*& at, int& stars) {
    while (*at == '-' || *at == '+' || *at == ' ' || *at == '#' || *at == '0') ++at;
    if (*at == '*') ++stars, ++at;
    while (is_digit(*at)) ++at;
    if (*at == '.') {
        ++at;
        if (*at == '*') ++stars, ++at;
        while (is_digit(*at)) ++at;
    }
    std::size_t integer_bytes = sizeof(int);
    std::size_t floating_bytes = sizeof(double);
    if (at[0] == 'h' && at[1] == 'h')
        at += 2;
    else if (at[0] == 'h')
        at += 1;
    else if (at[0] == 'l' && at[1] == 'l')
        integer_bytes = sizeof(long long), at += 2;
    else if (at[0] == 'l')
        integer_bytes = sizeof(long), at += 1;
    else if (at[0] == 'z')
        integer_bytes = sizeof(std::size_t), at += 1;
    else if (at[0] == 'j')
        integer_bytes = sizeof(long long), at += 1;
    else if (at[0] == 't')
        integer_bytes = sizeof(std::ptrdiff_t), at += 1;
    else if (at[0] == 'L')
        floating_bytes = sizeof(long double), at += 1;
    switch (*at++) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return {'i', integer_bytes};
        case 'c':
            return {'i', sizeof(int)};
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return {'f', floating_bytes};
        case 's':
            return {'s', 0};
        case 'p':
            return {'p', 0};
        default:  // %n and anything unknown
            log_format_conversion_not_allowed_in_the_log();
            return {'?', 0};
    }
}

consteval bool fits(ArgKind wanted, ArgKind given) {
    if (wanted.kind == 'p') return given.kind == 'p' || given.kind == 's';
    return wanted.kind == given.kind && wanted.bytes == given.bytes;
}

template <typename... Args>
consteval void check(const char* format) {
    constexpr ArgKind given[] = {kind_of<Args>()..., ArgKind{'?', 0}};
    constexpr std::size_t count = sizeof...(Args);
    std::size_t next = 0;
    for (const char* at = format; *at != '\0';) {
        if (*at++ != '%') continue;
        if (*at == '%') {
            ++at;
            continue;
        }
        int stars = 0;
        ArgKind wanted = conversion_at(at, stars);
        for (int i = 0; i < stars; ++i, ++next) {
            if (next >= count) log_format_has_more_conversions_than_arguments();
            if (!fits(ArgKind{'i', sizeof(int)}, given[next]))
                log_format_conversion_does_not_fit_its_argument();
        }
        if (next >= count) log_format_has_more_conversions_than_arguments();
        if (!fits(wanted, given[next])) log_format_conversion_does_not_fit_its_argument();
        ++next;
    }
    if (next != count) log_format_has_fewer_conversions_than_arguments();
}

}  // namespace log_format_check

template <typename... Args>
struct LogFormat {
    const char* text;
    consteval LogFormat(const char* format) : text(format) { log_format_check::check<Args...>(format); }
};
