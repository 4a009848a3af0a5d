// Text built into a caller's fixed buffer, for the crash path: no heap, no
// locks, no C library formatting, so it works on a broken heap and inside a
// signal handler. The text is always NUL-terminated; what does not fit is
// cut (append) or left out whole (a line the caller checks with fits).
#pragma once
#include <cstddef>
#include <cstdint>

struct FixedText {
    char* buffer;
    std::size_t capacity;  // bytes of the buffer, the terminating NUL included
    std::size_t length = 0;

    FixedText(char* out, std::size_t size) : buffer(out), capacity(size) {
        if (capacity > 0) buffer[0] = '\0';
    }
    // Room left for text, the NUL excepted.
    std::size_t room() const { return capacity > length ? capacity - length - 1 : 0; }
    bool cut = false;  // something did not fit

    void append(const char* text);
    void append(const char* text, std::size_t bytes);
    // Cuts at a UTF-8 character boundary rather than inside a character.
    void append_utf8(const char* text);
    void append_char(char c);
    // Decimal, at least min_digits wide with leading zeros (a minus sign first).
    void append_decimal(std::int64_t value, int min_digits = 1);
    // Hexadecimal digits, at least min_digits wide with leading zeros.
    void append_hex(std::uint64_t value, int min_digits, bool upper_case);
    // Spaces after the text up to width bytes (printf's "%-8s").
    void append_padded(const char* text, std::size_t width);
    void truncate(std::size_t new_length);
};

std::size_t fixed_text_length(const char* text);
// The longest prefix of text, at most limit bytes, that ends on a UTF-8
// character boundary.
std::size_t utf8_cut_length(const char* text, std::size_t length, std::size_t limit);
// Copies text into out (size bytes with the NUL), cut at a UTF-8 boundary.
void copy_utf8_cut(char* out, std::size_t size, const char* text);
