// The fixed-buffer text builder of the crash path. Written out by hand
// because snprintf may take the C library's locale lock or allocate.
#include "platform/fixed_text.h"

std::size_t fixed_text_length(const char* text) {
    std::size_t n = 0;
    while (text != nullptr && text[n] != '\0') ++n;
    return n;
}

std::size_t utf8_cut_length(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) return length;
    std::size_t end = limit;
    // Step back over continuation bytes to the start of the character that
    // would be cut; it is left out whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

void copy_utf8_cut(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    FixedText t(out, size);
    t.append_utf8(text);
}

void FixedText::append(const char* text, std::size_t bytes) {
    if (capacity == 0) return;
    std::size_t n = bytes <= room() ? bytes : room();
    if (n < bytes) cut = true;
    for (std::size_t i = 0; i < n; ++i) buffer[length + i] = text[i];
    length += n;
    buffer[length] = '\0';
}

void FixedText::append(const char* text) {
    append(text, fixed_text_length(text));
}

void FixedText::append_utf8(const char* text) {
    const std::size_t bytes = fixed_text_length(text);
    const std::size_t n = utf8_cut_length(text, bytes, room());
    append(text, n);
    if (n < bytes) cut = true;
}

void FixedText::append_char(char c) {
    append(&c, 1);
}

void FixedText::append_decimal(std::int64_t value, int min_digits) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so the smallest value has one too.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && n < 24);
    while (n < min_digits && n < 24) digits[n++] = '0';
    if (negative) append_char('-');
    char ordered[24];
    for (int i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
    append(ordered, static_cast<std::size_t>(n));
}

void FixedText::append_hex(std::uint64_t value, int min_digits, bool upper_case) {
    const char* symbols = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = symbols[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < 16);
    while (n < min_digits && n < 16) digits[n++] = '0';
    char ordered[16];
    for (int i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
    append(ordered, static_cast<std::size_t>(n));
}

void FixedText::append_padded(const char* text, std::size_t width) {
    const std::size_t bytes = fixed_text_length(text);
    append(text, bytes);
    for (std::size_t i = bytes; i < width; ++i) append_char(' ');
}

void FixedText::truncate(std::size_t new_length) {
    if (new_length < length) {
        length = new_length;
        if (capacity > 0) buffer[length] = '\0';
    }
}
