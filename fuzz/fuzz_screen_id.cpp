// libFuzzer target for what users and the system type into the help
// dialogs: a typed screen ID names 0 or a screen 1..12, and only when its
// digits (after an optional "QVL-S-" and blanks) are that number; outside
// text made into box text holds no control character but CR LF pairs, fits
// the capacity with its terminator, and never ends in half a character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help/box_text.h"
#include "help/screen_directory.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check_screen_id(const std::u16string& typed) {
    const int screen = parse_screen_id(typed);
    require(screen == 0 || screen_known(screen));
    if (screen == 0) return;
    // The digits read, without their leading zeros, are the screen's number.
    std::u16string digits;
    for (char16_t c : typed.substr(0, 63))
        if (c >= u'0' && c <= u'9') digits += c;
    while (digits.size() > 1 && digits[0] == u'0') digits.erase(0, 1);
    require(digits == std::u16string(1, static_cast<char16_t>(u'0' + screen % 10)) ||
            (screen >= 10 && digits.size() == 2 && digits[0] == u'1' && digits[1] == u'0' + screen % 10));
}

void check_box(const std::u16string& text, const std::u16string& outside, std::size_t capacity, bool lines) {
    require(capacity == 0 ? text.empty() : text.size() < capacity);
    require(text.size() <= outside.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (lines && c == u'\r') {
            require(i + 1 < text.size() && text[i + 1] == u'\n');
            ++i;
            continue;
        }
        require(c >= 0x20 && c != 0x7F);
    }
    require(text.empty() || text.back() < 0xD800 || text.back() > 0xDBFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t capacity = data[0];
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (static_cast<unsigned>(data[i + 1]) << 8));
    check_screen_id(text);
    check_box(box_line(text, capacity), text, capacity, false);
    check_box(box_text(text, capacity), text, capacity, true);
    return 0;
}
