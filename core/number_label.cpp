// The number-entry label: runs the reader on the box text and builds the
// prompt with the digit and bit counts, the base word and the plural endings,
// or the reason the text cannot be read. A pure function; the window sets
// the text and lays out its controls.
#include "core/number_label.h"

#include "core/number_format.h"
#include "core/number_text.h"

namespace {

// English texts, by their ids in the language tables.
const char16_t* const TEXT_096_PROMPT =
    u"Enter a whole number up to 2^4096 - 1 (decimal, or 0x hex, 0b binary, 0o octal)";
const char16_t* const TEXT_097_HEX = u" hex";
const char16_t* const TEXT_098_BINARY = u" binary";
const char16_t* const TEXT_099_OCTAL = u" octal";
const char16_t* const TEXT_102_HEX_DIGITS = u"0-9 and A-F";
const char16_t* const TEXT_103_BINARY_DIGITS = u"0 and 1";
const char16_t* const TEXT_104_OCTAL_DIGITS = u"0-7";
const char16_t* const TEXT_105_DECIMAL_DIGITS = u"0-9";
const char16_t* const TEXT_108_PLURAL = u"s";

std::u16string grouped(u128 v) {
    char text[U128_GROUPED_MAX + 1];
    int length = format_u128_grouped(v, text, sizeof text);
    return std::u16string(text, text + length);
}

const char16_t* base_word(int base) {
    switch (base) {
        case 16:
            return TEXT_097_HEX;
        case 2:
            return TEXT_098_BINARY;
        case 8:
            return TEXT_099_OCTAL;
        default:
            return u"";
    }
}

const char16_t* allowed_digits(int base) {
    switch (base) {
        case 16:
            return TEXT_102_HEX_DIGITS;
        case 2:
            return TEXT_103_BINARY_DIGITS;
        case 8:
            return TEXT_104_OCTAL_DIGITS;
        default:
            return TEXT_105_DECIMAL_DIGITS;
    }
}

const char16_t* plural(u128 count) {
    return count == 1 ? u"" : TEXT_108_PLURAL;
}

}  // namespace

std::u16string number_label_text(const char16_t* box_text, std::size_t length) {
    if (length > NUMBER_LABEL_READ_MAX) length = NUMBER_LABEL_READ_MAX;
    BigNum value;
    NumberTextInfo info;
    int code = parse_number(box_text, length, value, &info);
    std::u16string prompt = TEXT_096_PROMPT;
    std::u16string digits = grouped(static_cast<u128>(info.digits));
    switch (code) {
        case PARSE_EMPTY:  // text 100 "%ls:"
            return prompt + u":";
        case PARSE_INVALID:  // text 101 "%ls:      - %ls digits only, please"
            return prompt + u":      - " + allowed_digits(info.base) + u" digits only, please";
        case PARSE_TOO_LARGE:  // text 106 "%ls:      %ls%ls digits - too large"
            return prompt + u":      " + digits + base_word(info.base) + u" digits - too large";
        default: {  // text 107 "%ls:      %ls%ls digit%ls, %ls bit%ls"
            int bit_length = bn_bit_length(value);
            u128 bits = static_cast<u128>(bit_length == 0 ? 1 : bit_length);
            return prompt + u":      " + digits + base_word(info.base) + u" digit" +
                   plural(static_cast<u128>(info.digits)) + u", " + grouped(bits) + u" bit" + plural(bits);
        }
    }
}
