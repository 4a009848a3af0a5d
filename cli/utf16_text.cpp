// UTF-8 to UTF-16: one to four bytes per code point, code points above
// U+FFFF as surrogate pairs. Overlong forms, surrogates and truncated
// sequences are malformed and become U+FFFD, one per byte, so nothing that
// was not a digit in the input can turn into one.
#include "cli/utf16_text.h"

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

// Length of the sequence a lead byte starts and its payload bits; 0 when invalid.
int sequence_length(unsigned char lead, char32_t& code) {
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        return 4;
    }
    return 0;
}

bool well_formed(char32_t code, int length) {
    static const char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[length] || code > 0x10FFFF) return false;
    return code < 0xD800 || code > 0xDFFF;
}

}  // namespace

std::u16string utf8_to_utf16(const std::string& text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        int length = sequence_length(static_cast<unsigned char>(text[i]), code);
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            unsigned char byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (byte & 0x3F);
        }
        if (!ok || !well_formed(code, length)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}
