// The number-entry label: digits and bits as the user types, or the reason
// the text cannot be read.
#include "core/number_label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::u16string PROMPT =
    u"Enter a whole number up to 2^4096 - 1 (decimal, or 0x hex, 0b binary, 0o octal)";

std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

std::u16string label(const std::u16string& text) {
    return number_label_text(text.data(), text.size());
}

}  // namespace

TEST(NumberLabel, ShowsDigitsBitsBaseAndPlurals) {
    struct Case {
        std::u16string text;
        std::u16string tail;  // after the prompt
    } cases[] = {
        {u"", u":"},
        {u"   ", u":"},
        {u"0x", u":"},
        {u"0", u":      1 digit, 1 bit"},
        {u"1", u":      1 digit, 1 bit"},
        {u"10", u":      2 digits, 4 bits"},
        {u"1,000,000", u":      7 digits, 20 bits"},
        {u"0xFF", u":      2 hex digits, 8 bits"},
        {u"0b1", u":      1 binary digit, 1 bit"},
        {u"0b101", u":      3 binary digits, 3 bits"},
        {u"0o17", u":      2 octal digits, 4 bits"},
        {u"12a", u":      - 0-9 digits only, please"},
        {u"0xZ", u":      - 0-9 and A-F digits only, please"},
        {u"0b2", u":      - 0 and 1 digits only, please"},
        {u"0o9", u":      - 0-7 digits only, please"},
        {std::u16string(1301, u'9'), u":      1,301 digits - too large"},
        {u"0x1" + std::u16string(1024, u'0'), u":      1,025 hex digits - too large"},
        {u"0b" + std::u16string(2097, u'1'), u":      2,097 binary digits, 2,097 bits"},
        {u"0x1" + std::u16string(1023, u'0'), u":      1,024 hex digits, 4,093 bits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(narrow(label(c.text)), narrow(PROMPT + c.tail)) << narrow(c.text).substr(0, 40);
}

TEST(NumberLabel, ReadsOnlyTheFirst2099Characters) {
    std::u16string text = u"7" + std::u16string(NUMBER_LABEL_READ_MAX - 1, u' ') + u"x";
    EXPECT_EQ(narrow(label(text)), narrow(PROMPT + u":      1 digit, 3 bits"));
    text.erase(NUMBER_LABEL_READ_MAX - 1, 1);  // the x now falls inside
    EXPECT_EQ(narrow(label(text)), narrow(PROMPT + u":      - 0-9 digits only, please"));
}
