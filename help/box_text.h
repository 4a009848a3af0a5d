// Outside text (a path, a processor name, a system description) as a text
// box shows it: only as the text it is, never as a format, cut to what the
// box holds. Control characters never reach the box: in one line each
// becomes a blank; in several lines any line break (CR, LF or CR LF)
// becomes CR LF, as an edit box needs, and the rest become blanks.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// At most capacity - 1 units (room for the terminating zero of a fixed
// buffer), cut at a character boundary; nothing for a capacity of 0.
std::u16string box_line(std::u16string_view outside, std::size_t capacity);
std::u16string box_text(std::u16string_view outside, std::size_t capacity);
// The whole of a text for the shared text viewer, which has no limit of its
// own: the same conversion, nothing cut.
std::u16string viewer_text(std::u16string_view outside);
// The same into a fixed buffer, always terminated; returns the units written.
std::size_t copy_box_line(char16_t* buffer, std::size_t capacity, std::u16string_view outside);
