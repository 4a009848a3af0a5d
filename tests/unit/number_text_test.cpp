// The number reader: notations, separators, prefixes, digit and bit limits,
// and its result codes.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <string>

#include "bignum_values.h"
#include "core/number_format.h"

using bignum_values::hex;
using bignum_values::pow2_minus;

namespace {

struct Reading {
    int code;
    BigNum value;
    NumberTextInfo info;
};

Reading read(const std::u16string& text) {
    Reading r{0, bn_from_u64(12345), {}};
    r.code = parse_number(text.data(), text.size(), r.value, &r.info);
    return r;
}

std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string decimal(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    format_digits(n, 10, buf, sizeof buf);
    return buf;
}

// Adds one to a decimal string (the test's own arithmetic, independent of the reader).
std::string decimal_plus_one(std::string s) {
    int i = static_cast<int>(s.size()) - 1;
    while (i >= 0 && s[i] == '9') s[i--] = '0';
    if (i < 0) return "1" + s;
    ++s[i];
    return s;
}

struct ReadCase {
    std::u16string text;
    int code;
    u128 value;  // checked when code is PARSE_OK
    int base;
    int digits;  // checked when code is PARSE_OK
};

const u128 TWO_128_MINUS_1 = ~u128{0};

const ReadCase READ_CASES[] = {
    {u"1,000,000", PARSE_OK, 1000000, 10, 7},
    {u"1 000 000", PARSE_OK, 1000000, 10, 7},
    {u"1_000_000", PARSE_OK, 1000000, 10, 7},
    {u"1'000'000", PARSE_OK, 1000000, 10, 7},
    {u" \t\r\n42 \t\r\n", PARSE_OK, 42, 10, 2},
    {u",42", PARSE_OK, 42, 10, 2},
    {u"_42", PARSE_OK, 42, 10, 2},
    {u"0", PARSE_OK, 0, 10, 1},
    {u"007", PARSE_OK, 7, 10, 3},
    {u"0xFFFF_FFFF", PARSE_OK, 4294967295u, 16, 8},
    {u"0xffff ffff", PARSE_OK, 4294967295u, 16, 8},
    {u"0X1f", PARSE_OK, 31, 16, 2},
    {u"0x00ff", PARSE_OK, 255, 16, 4},
    {u"0B1011", PARSE_OK, 11, 2, 4},
    {u"0b_1011", PARSE_OK, 11, 2, 4},
    {u"0o777", PARSE_OK, 511, 8, 3},
    {u"0O17", PARSE_OK, 15, 8, 2},
    {u"  0x10", PARSE_OK, 16, 16, 2},
    {u"12345678901234567890", PARSE_OK, (u128)12345678901234567890ull, 10, 20},
    {u"18446744073709551616", PARSE_OK, u128{1} << 64, 10, 20},
    {u"1000000000000000000", PARSE_OK, 1000000000000000000ull, 10, 19},
    {u"340,282,366,920,938,463,463,374,607,431,768,211,455", PARSE_OK, TWO_128_MINUS_1, 10, 39},
    {u"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", PARSE_OK, TWO_128_MINUS_1, 16, 32},
    // empty
    {u"", PARSE_EMPTY, 0, 10, 0},
    {u"   ", PARSE_EMPTY, 0, 10, 0},
    {u"\t\r\n", PARSE_EMPTY, 0, 10, 0},
    {u",,_'", PARSE_EMPTY, 0, 10, 0},
    {u"0x", PARSE_EMPTY, 0, 16, 0},
    {u"0b", PARSE_EMPTY, 0, 2, 0},
    {u"0o", PARSE_EMPTY, 0, 8, 0},
    {u" 0x _ ", PARSE_EMPTY, 0, 16, 0},
    // invalid
    {u",0x10", PARSE_INVALID, 0, 10, 0},
    {u"1 0x5", PARSE_INVALID, 0, 10, 0},
    {u"00x5", PARSE_INVALID, 0, 10, 0},
    {u"0o8", PARSE_INVALID, 0, 8, 0},
    {u"0b102", PARSE_INVALID, 0, 2, 0},
    {u"0x1g", PARSE_INVALID, 0, 16, 0},
    {u"12a", PARSE_INVALID, 0, 10, 0},
    {u"-5", PARSE_INVALID, 0, 10, 0},
    {u"+5", PARSE_INVALID, 0, 10, 0},
    {u"5-", PARSE_INVALID, 0, 10, 0},
    {u"0x-5", PARSE_INVALID, 0, 16, 0},
    {u"1.5", PARSE_INVALID, 0, 10, 0},
    {u"\uFF14\uFF12", PARSE_INVALID, 0, 10, 0},  // full-width digits
    {u"\u00A042", PARSE_INVALID, 0, 10, 0},      // no-break space is not a separator
    {std::u16string(u"4\0"
                    u"2",
                    3),
     PARSE_INVALID, 0, 10, 0},
};

}  // namespace

TEST(ParseNumber, ReadsTheTableOfTexts) {
    for (const ReadCase& c : READ_CASES) {
        Reading r = read(c.text);
        SCOPED_TRACE("text \"" + narrow(c.text) + "\"");
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.info.base, c.base);
        if (c.code == PARSE_OK) {
            EXPECT_EQ(hex(r.value), hex(bn_from_u128(c.value)));
            EXPECT_EQ(r.info.digits, c.digits);
        } else {
            EXPECT_EQ(hex(r.value), hex(bn_from_u64(12345))) << "value changed on failure";
        }
    }
}

TEST(ParseNumber, ReadsTheLargestNumberInEveryBaseAndRejectsOneMore) {
    BigNum largest = pow2_minus(4096, 1);
    std::string dec = decimal(largest);
    ASSERT_EQ(dec.size(), 1234u);
    Reading r = read(widen(dec));
    EXPECT_EQ(r.code, PARSE_OK);
    EXPECT_EQ(r.info.digits, 1234);
    EXPECT_EQ(hex(r.value), hex(largest));

    std::string dec_plus_one = decimal_plus_one(dec);
    EXPECT_EQ(read(widen(dec_plus_one)).code, PARSE_TOO_LARGE) << dec_plus_one;

    struct Prefixed {
        const char* prefix;
        char digit;
        int largest_digits;  // digits of 2^4096 - 1 in that base
        const char* top;     // its leading digit
    };
    for (Prefixed p :
         {Prefixed{"0x", 'F', 1024, "F"}, Prefixed{"0b", '1', 4096, "1"}, Prefixed{"0o", '7', 1366, "1"}}) {
        std::string text = std::string(p.prefix) + p.top + std::string(p.largest_digits - 1, p.digit);
        Reading ok = read(widen(text));
        EXPECT_EQ(ok.code, PARSE_OK) << p.prefix;
        EXPECT_EQ(hex(ok.value), hex(largest)) << p.prefix;
        // 2^4096: a one followed by zeros.
        std::string over = std::string(p.prefix) + (p.digit == '7' ? "2" : "1") +
                           std::string(p.digit == '7'   ? 1365
                                       : p.digit == 'F' ? 1024
                                                        : 4096,
                                       '0');
        EXPECT_EQ(read(widen(over)).code, PARSE_TOO_LARGE) << over.substr(0, 8);
    }
}

TEST(ParseNumber, CountsDigitLimitsWithoutSeparatorsAndEvenForZeros) {
    EXPECT_EQ(read(widen(std::string(1300, '0'))).code, PARSE_OK);
    Reading zeros = read(widen(std::string(1301, '0')));
    EXPECT_EQ(zeros.code, PARSE_TOO_LARGE);
    EXPECT_EQ(zeros.info.digits, 1301);

    std::string spaced;
    for (int i = 0; i < 1300; ++i) spaced += i % 3 == 0 ? "0," : "0";
    EXPECT_EQ(read(widen(spaced)).code, PARSE_OK) << "separators must not count as digits";

    EXPECT_EQ(read(widen("0x" + std::string(4200, '0') + "1")).code, PARSE_TOO_LARGE);
    EXPECT_EQ(read(widen("0x" + std::string(4200, '0'))).code, PARSE_OK);
    Reading hex_zeros = read(widen("0x" + std::string(4201, '0')));
    EXPECT_EQ(hex_zeros.code, PARSE_TOO_LARGE);
    EXPECT_EQ(hex_zeros.info.base, 16);
    EXPECT_EQ(hex_zeros.info.digits, 4201);
    EXPECT_EQ(read(widen("0b" + std::string(4200, '0'))).code, PARSE_OK);
}

TEST(ParseNumber, ReportsTheWholeDigitCountOfATooLargeNumberButInvalidWins) {
    Reading big = read(widen(std::string(2000, '9')));
    EXPECT_EQ(big.code, PARSE_TOO_LARGE);
    EXPECT_EQ(big.info.digits, 2000);
    EXPECT_EQ(read(widen(std::string(2000, '9') + "-")).code, PARSE_INVALID);
    EXPECT_EQ(read(widen("0x1" + std::string(1100, '0') + "g")).code, PARSE_INVALID);
}

TEST(ParseNumber, RejectsSignAnywhere) {
    for (const char16_t* text : {u"-1", u"+1", u"1-", u"1+1", u" -0x5", u"0x-5", u"0b+1",
                                 u"\u2212"
                                 u"5"}) {
        BigNum value;
        EXPECT_EQ(parse_number(text, std::char_traits<char16_t>::length(text), value), PARSE_INVALID)
            << narrow(text);
    }
}

TEST(ParseNumber, AcceptsNullInfoAndEmptyPointer) {
    BigNum value = bn_from_u64(9);
    EXPECT_EQ(parse_number(nullptr, 0, value), PARSE_EMPTY);
    EXPECT_EQ(parse_number(u"77", 2, value), PARSE_OK);
    EXPECT_EQ(hex(value), hex(bn_from_u64(77)));
}
