// Outside text made safe for a text box: controls replaced, line breaks
// made CR LF, cut at a character boundary to the box's capacity.
#include "help/box_text.h"

namespace {

bool is_control(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The unit at i as the box shows it: a control as a blank, half of a pair
// that has no other half as U+FFFD, so outside text never ends or breaks
// in half a character.
char16_t shown_unit(std::u16string_view s, std::size_t i) {
    const char16_t c = s[i];
    if (is_control(c)) return u' ';
    if (is_high_surrogate(c) && !(i + 1 < s.size() && is_low_surrogate(s[i + 1]))) return u'\uFFFD';
    if (is_low_surrogate(c) && !(i > 0 && is_high_surrogate(s[i - 1]))) return u'\uFFFD';
    return c;
}

// Cut to at most limit units, never between a surrogate pair or a CR LF.
void cut(std::u16string& s, std::size_t limit) {
    if (s.size() <= limit) return;
    std::size_t end = limit;
    if (end > 0 && (is_high_surrogate(s[end - 1]) || (s[end - 1] == u'\r' && s[end] == u'\n'))) --end;
    s.resize(end);
}

}  // namespace

std::u16string box_line(std::u16string_view outside, std::size_t capacity) {
    if (capacity == 0) return std::u16string();
    std::u16string out;
    out.reserve(outside.size() < capacity ? outside.size() : capacity);
    for (std::size_t i = 0; i < outside.size() && out.size() < capacity; ++i) out += shown_unit(outside, i);
    cut(out, capacity - 1);
    return out;
}

std::u16string box_text(std::u16string_view outside, std::size_t capacity) {
    if (capacity == 0) return std::u16string();
    std::u16string out;
    for (std::size_t i = 0; i < outside.size() && out.size() < capacity; ++i) {
        const char16_t c = outside[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < outside.size() && outside[i + 1] == u'\n') ++i;
            out += u"\r\n";
        } else {
            out += shown_unit(outside, i);
        }
    }
    cut(out, capacity - 1);
    return out;
}

std::u16string viewer_text(std::u16string_view outside) {
    return box_text(outside, outside.size() * 2 + 1);  // every line break may become two units
}

std::size_t copy_box_line(char16_t* buffer, std::size_t capacity, std::u16string_view outside) {
    if (buffer == nullptr || capacity == 0) return 0;
    const std::u16string line = box_line(outside, capacity);
    line.copy(buffer, line.size());
    buffer[line.size()] = 0;
    return line.size();
}
