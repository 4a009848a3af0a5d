// The Generate screen's size box and the button it enables: digits with
// blanks and commas, nothing else, at most 100,000; and each type's size rules.
#include <gtest/gtest.h>

#include <string>

#include "app/logic/generate_size.h"

namespace {

int size_of(const std::u16string& text) {
    return generate_size_from_text(text.data(), text.size());
}

bool accepted(int type_index, const std::u16string& text) {
    return generate_size_accepted(type_index, text.data(), text.size());
}

TEST(GenerateSizeBox, ReadsDigitsWithBlanksAndCommas) {
    const struct {
        const char16_t* text;
        int size;
    } cases[] = {{u"2048", 2048},
                 {u"4,096", 4096},
                 {u" 512 ", 512},
                 {u"1 0 2 4", 1024},
                 {u"100000", 100000},
                 {u"100001", -1},
                 {u"99999999999999999999", -1},
                 {u"", -1},
                 {u" , ", -1},
                 {u"0x10", -1},
                 {u"-64", -1},
                 {u"64.0", -1},
                 {u"６４", -1},
                 {u"0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(size_of(c.text), c.size)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(GenerateSizeBox, TheButtonFollowsTheSizeRulesOfTheType) {
    const int general = 0, rsa = 1, safe = 2, proven = 3;
    const struct {
        int type;
        const char16_t* size;
        bool enabled;
    } cases[] = {
        {rsa, u"2049", false},  {rsa, u"9", false},      {rsa, u"10", true},       {rsa, u"4,096", true},
        {rsa, u"4098", false},  {safe, u"2", false},     {safe, u"3", true},       {general, u"2", true},
        {general, u"1", false}, {proven, u"4096", true}, {proven, u"4097", false}, {general, u"", false},
        {7, u"2049", false},    {7, u"2048", true},  // any other index counts as RSA
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepted(c.type, c.size), c.enabled)
            << "type " << c.type << " size "
            << std::string(c.size, c.size + std::char_traits<char16_t>::length(c.size));
}

}  // namespace
