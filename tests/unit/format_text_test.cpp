// The program's formatter: a table of formats, typed arguments and expected
// texts (the real-number expectations come from correctly rounded decimal
// conversion, where the C libraries disagree), truncation at the capacity,
// and a comparison with glibc's snprintf on the numeric conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "i18n/format_spec.h"
#include "i18n/language.h"
#include "i18n/text_format.h"
#include "i18n/text_tables.h"
#include "i18n/utf.h"
#include "i18n/wide.h"

namespace {

std::string utf8(const std::u16string& s) {
    return utf16_to_utf8(s.c_str());
}

struct Case {
    const char16_t* format;
    std::vector<FormatArg> args;
    const char16_t* expected;
};

const std::u16string four_hundred_a(400, u'a');
const std::string five_hundred_a(500, 'a');

const std::vector<Case> wide_cases = {
    // integers
    {u"%d", {-42}, u"-42"},
    {u"%d", {std::numeric_limits<std::int64_t>::min()}, u"-9223372036854775808"},
    {u"%i", {7u}, u"7"},
    {u"%u", {4294967295u}, u"4294967295"},
    {u"%lu", {std::uint32_t{4000000000u}}, u"4000000000"},
    {u"%llu", {std::numeric_limits<std::uint64_t>::max()}, u"18446744073709551615"},
    {u"%ld", {std::int32_t{-7}}, u"-7"},
    {u"%u", {-1}, u"4294967295"},
    {u"%lu", {-1}, u"4294967295"},  // long is 32 bits on Windows, and here too
    {u"%llu", {-1}, u"18446744073709551615"},
    {u"%hu", {-1}, u"65535"},
    {u"%d %u", {std::int8_t{-5}, std::uint8_t{200}}, u"-5 200"},
    {u"%x %X %#x", {255u, 255, 255}, u"ff FF 0xff"},
    {u"QVL-E-%03d", {2}, u"QVL-E-002"},
    {u"%03d|%-5d|%5d|%+d|% d", {-7, 42, 42, 5, 5}, u"-07|42   |   42|+5| 5"},
    {u"%.3d|%.0d|", {7, 0}, u"007||"},
    {u"%04u-%02u-%02u %02u:%02u:%02u", {2026u, 12u, 6u, 8u, 52u, 0u}, u"2026-12-06 08:52:00"},
    // reals: correctly rounded from the binary value, half to even
    {u"%.0f %.0f %.0f %.0f", {0.5, 1.5, 2.5, 3.5}, u"0 2 2 4"},
    {u"%.0f", {-1.5}, u"-2"},
    {u"%.2f %.2f %.2f", {0.125, 2.675, 1.005}, u"0.12 2.67 1.00"},
    {u"%.3f", {1.0005}, u"1.000"},
    {u"%.3f ms", {3.14159}, u"3.142 ms"},
    {u"%.1fx", {12.25}, u"12.2x"},
    {u"%.0f%%", {99.5}, u"100%"},
    {u"%8.4f|%-8.2f|%08.3f", {3.14159, 2.5, -1.5}, u"  3.1416|2.50    |-001.500"},
    {u"%.20f", {0.1}, u"0.10000000000000000555"},
    {u"%.3f", {1e20}, u"100000000000000000000.000"},
    {u"%f", {1.0 / 3}, u"0.333333"},
    {u"%.3f", {-0.0}, u"-0.000"},
    {u"%5.1f|%.1f",
     {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
     u"  inf|-inf"},
    {u"%.1f", {3}, u"3.0"},
    // strings: any encoding fits %s, %ls and %hs; widths and precisions count characters
    {u"%ls|%hs|%s|%s", {u"wide", "narrow", u"wide", "narrow"}, u"wide|narrow|wide|narrow"},
    {u"%hs", {"na\u00efve \u65e5\u672c"}, u"na\u00efve \u65e5\u672c"},
    {u"[%-8ls][%8hs]", {u"\u00e9t\u00e9", "\u00e9t\u00e9"}, u"[\u00e9t\u00e9     ][     \u00e9t\u00e9]"},
    {u"%.2ls|%.1ls", {u"\U0001F600\U0001F601x", u"\U0001F600"}, u"\U0001F600\U0001F601|\U0001F600"},
    {u"%.400hs", {five_hundred_a.c_str()}, four_hundred_a.c_str()},
    {u"  %-34ls %10ls|",
     {u"1 round, 4 at once", u"1.234 s"},
     u"  1 round, 4 at once                    1.234 s|"},
    {u"%ls", {static_cast<const char16_t*>(nullptr)}, u""},
    // characters
    {u"%lc%d", {u'P', 45}, u"P45"},
    {u"input %lc %ls", {u'\u2212', u"3"}, u"input \u2212 3"},
    {u"%c%lc", {'C', U'\U0001F600'}, u"C\U0001F600"},
    // percent signs, and what the formatter will not guess
    {u"100%%", {}, u"100%"},
    {u"%d and %d", {1}, u"1 and ?"},
    {u"%d", {u"text"}, u"?"},
    {u"%ls", {42}, u"?"},
    {u"%e|%d", {1.0, 2}, u"?|2"},
    {u"50%", {}, u"50%"},
    {u"%-", {1}, u"%-"},
    {u"plain", {1, 2}, u"plain"},
};

TEST(FormatText, WritesEachConversionAsTheTableSays) {
    for (const Case& c : wide_cases) {
        std::u16string got = format_text(c.format, c.args.data(), c.args.size());
        EXPECT_EQ(got, c.expected) << "format \"" << utf8(c.format) << "\" gave \"" << utf8(got) << "\"";
        char16_t buffer[1024];
        std::size_t n = format_text(buffer, 1024, c.format, c.args.data(), c.args.size());
        EXPECT_EQ(std::u16string(buffer, n), got) << "bounded form of \"" << utf8(c.format) << "\"";
        EXPECT_EQ(buffer[n], 0);
    }
}

TEST(FormatText, Utf8FormatsGiveTheSameText) {
    for (const Case& c : wide_cases) {
        std::string format = utf16_to_utf8(c.format);
        std::string got = format_utf8(format.c_str(), c.args.data(), c.args.size());
        EXPECT_EQ(got, utf16_to_utf8(c.expected)) << "format \"" << format << "\"";
    }
}

TEST(FormatText, CutsAtTheCapacityWithoutSplittingACharacter) {
    char16_t wide[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(format_text(wide, 6, u"%ls", {u"abcdefgh"}), 5u);
    EXPECT_EQ(std::u16string(wide), u"abcde");
    EXPECT_EQ(format_text(wide, 3, u"a%ls", {u"\U0001F600"}), 1u) << "no half surrogate pair";
    EXPECT_EQ(std::u16string(wide), u"a");
    EXPECT_EQ(format_text(wide, 3, u"%ls%ls", {u"\U0001F600", u"b"}), 2u) << "nothing after the cut";
    EXPECT_EQ(format_text(wide, 1, u"%d", {5}), 0u);
    EXPECT_EQ(wide[0], 0);
    wide[0] = u'#';
    EXPECT_EQ(format_text(wide, 0, u"%d", {5}), 0u);
    EXPECT_EQ(wide[0], u'#') << "a capacity of 0 writes nothing";

    char narrow[8];
    EXPECT_EQ(format_utf8(narrow, 5, "%s", {"ab\u00e9\u00e9"}), 4u);  // a, b and one two-byte character
    EXPECT_EQ(std::string(narrow), "ab\u00e9");
    EXPECT_EQ(format_utf8(narrow, 4, "%s", {"ab\u00e9\u00e9"}), 2u);
    EXPECT_EQ(format_utf8(narrow, 4, "%.1f", {1234.5}), 3u);
    EXPECT_EQ(std::string(narrow), "123");
}

TEST(FormatText, ReplacesIllFormedTextWithTheReplacementCharacter) {
    EXPECT_EQ(format_text(u"%hs", {"a\xff"
                                   "b\xc3"}),
              u"a\uFFFDb\uFFFD");
    EXPECT_EQ(format_text(u"%hs", {"\xe0\x80\x80"}), u"\uFFFD\uFFFD\uFFFD") << "overlong form";
    EXPECT_EQ(format_text(u"%hs", {"\xed\xa0\x80z"}), u"\uFFFD\uFFFD\uFFFDz") << "encoded surrogate";
    EXPECT_EQ(format_text(u"%hs", {"\xe6\x97z"}), u"\uFFFDz") << "cut-short sequence";
    EXPECT_EQ(format_text(u"%hs", {"\xf0\x9f\x98\x80"}), u"\U0001F600");
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(format_utf8("%ls", {lone}), "x\xef\xbf\xbdy");
}

TEST(FormatText, EveryTableConversionIsOneTheFormatterKnows) {
    const TextTables* en = tables_for(lang_en_au);
    auto check = [](const auto* text, const char* table, std::size_t id) {
        std::size_t pos = 0;
        Conversion c;
        while (next_conversion(text, pos, c)) {
            EXPECT_TRUE(format_supports(c.letter))
                << table << " id " << id << " has an unknown conversion letter '" << c.letter << "'";
            bool string_or_char = c.letter == 's' || c.letter == 'c';
            bool modifier_fits = c.modifier == LengthModifier::none || c.modifier == LengthModifier::l ||
                                 c.modifier == LengthModifier::ll ||
                                 (string_or_char && c.modifier == LengthModifier::h);
            EXPECT_TRUE(modifier_fits) << table << " id " << id << " has an odd length letter";
        }
    };
    for (std::size_t id = 0; id < en->program_count; ++id)
        if (!text_id_free(static_cast<int>(id))) check(en->program[id], "program", id);
    for (std::size_t id = 0; id < en->shared_count; ++id) check(en->shared[id], "shared", id);
}

// Fills every conversion of a text with an argument of its own kind; nothing
// may come out as "?".
TEST(FormatText, EveryEnglishTextFormatsWithArgumentsOfItsKinds) {
    const TextTables* en = tables_for(lang_en_au);
    for (std::size_t id = 0; id < en->program_count; ++id) {
        if (text_id_free(static_cast<int>(id))) continue;  // kept free: no text
        const char16_t* text = en->program[id];
        std::vector<FormatArg> args;
        std::size_t pos = 0;
        Conversion c;
        while (next_conversion(text, pos, c)) {
            switch (c.letter) {
                case 'd':
                case 'i':
                    args.emplace_back(-12);
                    break;
                case 'u':
                case 'x':
                case 'X':
                    args.emplace_back(34u);
                    break;
                case 'f':
                    args.emplace_back(5.5);
                    break;
                case 'c':
                    args.emplace_back(u'+');
                    break;
                default:
                    args.emplace_back(u"word");
                    break;
            }
        }
        std::u16string out = format_text(text, args.data(), args.size());
        auto questions = [](const std::u16string& s) { return std::count(s.begin(), s.end(), u'?'); };
        EXPECT_EQ(questions(out), questions(text)) << "id " << id << ": " << utf8(out);
        EXPECT_EQ(out.find(u'%'), std::u16string(text).find(u"%%") == std::u16string::npos
                                      ? std::u16string::npos
                                      : out.find(u'%'))
            << "id " << id;
    }
}

#ifdef _WIN32
TEST(FormatText, TakesWindowsWideTexts) {
    EXPECT_EQ(format_text(u"%ls|%lc|%hs", {L"wide", L'x', "narrow"}), u"wide|x|narrow");
    const char16_t* text = u"\u00e9t\u00e9";
    EXPECT_EQ(format_text(u"%ls", {as_wide(text)}), text);
    EXPECT_EQ(as_utf16(as_wide(text)), text);
}
#endif

#ifndef _WIN32
// glibc's snprintf rounds correctly and reads int/long/long long as the
// platform says; on these conversions (with 64-bit longs avoided) it is an
// independent oracle. The Windows C library is not, which is why the
// formatter exists.
TEST(FormatText, AgreesWithGlibcOnNumericConversions) {
    std::uint64_t x = 0x243F6A8885A308D3ull;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    const char* int_formats[] = {"%d", "%5d", "%-7d|", "%03d", "%+d", "%.4d", "% d"};
    const char* uint_formats[] = {"%u", "%x", "%X", "%08x", "%10u|", "%-12u|"};
    const char* real_formats[] = {"%.0f",     "%.1f",  "%.2f", "%.3f",   "%8.4f",
                                  "%-10.2f|", "%+.3f", "%f",   "%012.3f"};
    char expected[512];
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t r = next();
        int si = static_cast<int>(static_cast<std::uint32_t>(r)) >> (r % 28);
        unsigned ui = static_cast<unsigned>(r >> 32) >> (r % 31);
        long long sll = static_cast<long long>(next());
        unsigned long long ull = next();
        // Reals of all magnitudes, and exact halves that must round to even.
        double real = static_cast<double>(static_cast<std::int64_t>(r) >> (r % 60)) /
                      static_cast<double>(1 << (r % 20));
        for (const char* f : int_formats) {
            std::snprintf(expected, sizeof expected, f, si);
            ASSERT_EQ(format_utf8(f, {si}), expected) << f << " with " << si;
        }
        for (const char* f : uint_formats) {
            std::snprintf(expected, sizeof expected, f, ui);
            ASSERT_EQ(format_utf8(f, {ui}), expected) << f << " with " << ui;
        }
        std::snprintf(expected, sizeof expected, "%lld|%llu", sll, ull);
        ASSERT_EQ(format_utf8("%lld|%llu", {sll, ull}), expected);
        for (const char* f : real_formats) {
            std::snprintf(expected, sizeof expected, f, real);
            ASSERT_EQ(format_utf8(f, {real}), expected) << f << " with " << real;
        }
    }
}
#endif

}  // namespace
