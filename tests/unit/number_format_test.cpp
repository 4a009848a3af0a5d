// The number writers: grouped decimal, plain digits, block layout, and the
// reader taking back what the writers wrote.
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bignum_values.h"
#include "core/number_text.h"

using bignum_values::hex;
using bignum_values::pow2;
using bignum_values::pow2_minus;

namespace {

std::string grouped(const BigNum& n, int capacity = 2000) {
    std::vector<char> buf(capacity > 0 ? capacity : 1, '#');
    int length = format_decimal_grouped(n, buf.data(), capacity);
    return std::string(buf.data(), length);
}

std::string digits(const BigNum& n, int base) {
    static char buf[4200];
    int length = format_digits(n, base, buf, sizeof buf);
    return std::string(buf, length);
}

std::string layout(const std::string& d, int block, int per_line, LineEnd end, int capacity) {
    std::vector<char> buf(capacity + 16, '#');
    int length =
        layout_blocks(d.data(), static_cast<int>(d.size()), block, per_line, end, buf.data(), capacity);
    EXPECT_EQ(buf[capacity + 1], '#') << "wrote past the capacity";
    return std::string(buf.data(), length);
}

std::string full_layout(const std::string& d, int block, int per_line, LineEnd end) {
    return layout(d, block, per_line, end,
                  layout_blocks_capacity(static_cast<int>(d.size()), block, per_line, end));
}

std::string numerals(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('1' + i % 9);
    return s;
}

// A spread of values: zero, small, word boundaries, dense and sparse large ones.
std::vector<BigNum> sample_values() {
    std::vector<BigNum> values = {bn_from_u64(0),       bn_from_u64(1), bn_from_u64(9),      bn_from_u64(10),
                                  bn_from_u64(~u64{0}), pow2(64),       pow2_minus(4096, 1), pow2(4095)};
    u64 x = 0x243F6A8885A308D3ull;
    for (int len : {2, 3, 17, 33, 64}) {
        BigNum v;
        for (int i = 0; i < len; ++i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            v.limb[i] = x;
        }
        v.len = len;
        bn_normalise(v);
        values.push_back(v);
    }
    return values;
}

}  // namespace

TEST(FormatDecimalGrouped, PutsACommaBeforeEveryThreeDigitsFromTheRight) {
    struct Case {
        u128 value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {10000000000000000000ull, "10,000,000,000,000,000,000"},  // one 10^19 chunk and a zero chunk
        {u128{1} << 64, "18,446,744,073,709,551,616"},
        {~u128{0}, "340,282,366,920,938,463,463,374,607,431,768,211,455"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grouped(bn_from_u128(c.value)), c.text);
        char buf[U128_GROUPED_MAX + 1];
        int length = format_u128_grouped(c.value, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, length), c.text);
    }
}

TEST(FormatDecimalGrouped, CutsAtTheCapacity) {
    BigNum n = bn_from_u64(1234567);
    EXPECT_EQ(grouped(n, 5), "1,23");
    EXPECT_EQ(grouped(n, 10), "1,234,567");
    EXPECT_EQ(grouped(n, 1), "");
    char untouched = '#';
    EXPECT_EQ(format_decimal_grouped(n, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    char small[4];
    EXPECT_EQ(format_u128_grouped(1234567, small, sizeof small), 3);
    EXPECT_STREQ(small, "1,2");
}

TEST(FormatDigits, WritesEveryBaseWithUpperCaseHexAndZeroAsOneDigit) {
    for (int base : {2, 8, 10, 16}) EXPECT_EQ(digits(bn_from_u64(0), base), "0") << base;
    BigNum n = bn_from_u64(255);
    EXPECT_EQ(digits(n, 2), "11111111");
    EXPECT_EQ(digits(n, 8), "377");
    EXPECT_EQ(digits(n, 10), "255");
    EXPECT_EQ(digits(n, 16), "FF");
    EXPECT_EQ(digits(pow2(64), 16), "10000000000000000");
    EXPECT_EQ(digits(pow2(64), 8), "2000000000000000000000");
    EXPECT_EQ(digits(bn_from_u64(0xABCDEF0123456789ull), 16), "ABCDEF0123456789");

    BigNum largest = pow2_minus(4096, 1);
    EXPECT_EQ(digits(largest, 2), std::string(4096, '1'));
    EXPECT_EQ(digits(largest, 8), "1" + std::string(1365, '7'));
    EXPECT_EQ(digits(largest, 16), std::string(1024, 'F'));
    EXPECT_EQ(digits(largest, 10).size(), 1234u);
}

TEST(FormatDigits, RoundTripsThroughTheReaderInEveryBase) {
    struct Base {
        int base;
        const char* prefix;
    };
    for (const BigNum& v : sample_values()) {
        for (Base b : {Base{2, "0b"}, Base{8, "0o"}, Base{10, ""}, Base{16, "0x"}}) {
            std::string text = b.prefix + digits(v, b.base);
            std::u16string wide(text.begin(), text.end());
            BigNum back;
            NumberTextInfo info;
            ASSERT_EQ(parse_number(wide.data(), wide.size(), back, &info), PARSE_OK) << text.substr(0, 40);
            EXPECT_EQ(hex(back), hex(v)) << "base " << b.base;
            EXPECT_EQ(info.base, b.base);
            EXPECT_EQ(info.digits, static_cast<int>(text.size() - std::string(b.prefix).size()));
        }
        std::string with_commas = grouped(v);
        std::u16string wide(with_commas.begin(), with_commas.end());
        BigNum back;
        ASSERT_EQ(parse_number(wide.data(), wide.size(), back), PARSE_OK);
        EXPECT_EQ(hex(back), hex(v)) << with_commas.substr(0, 40);
    }
}

TEST(LayoutBlocks, PadsTheFrontBlockAndAlignsLaterLines) {
    EXPECT_EQ(full_layout("1234567", 6, 10, LineEnd::lf), "     1 234567\n");
    EXPECT_EQ(full_layout("123", 6, 10, LineEnd::lf), "123\n");
    EXPECT_EQ(full_layout("123456", 6, 10, LineEnd::crlf), "123456\r\n");
    EXPECT_EQ(full_layout("", 6, 10, LineEnd::crlf), "\r\n");

    std::string sixty = numerals(60);
    std::string one_line;
    for (int b = 0; b < 10; ++b) one_line += (b ? " " : "") + sixty.substr(6 * b, 6);
    EXPECT_EQ(full_layout(sixty, 6, 10, LineEnd::lf), one_line + "\n");

    std::string sixty_one = numerals(61);
    std::string expected = "     " + sixty_one.substr(0, 1);
    for (int b = 0; b < 9; ++b) expected += " " + sixty_one.substr(1 + 6 * b, 6);
    expected += "\r\n" + std::string(7, ' ') + sixty_one.substr(55, 6) + "\r\n";
    EXPECT_EQ(full_layout(sixty_one, 6, 10, LineEnd::crlf), expected);
}

TEST(LayoutBlocks, LaterLinesHoldOneBlockFewerAndOneBlockPerLineHasNoIndent) {
    std::string d = numerals(8 * 18);  // 8 blocks, then 7, then 3
    std::string text = full_layout(d, 8, 8, LineEnd::lf);
    auto blocks = [&](int first, int count) {
        std::string s;
        for (int b = first; b < first + count; ++b) s += (b > first ? " " : "") + d.substr(8 * b, 8);
        return s;
    };
    EXPECT_EQ(text, blocks(0, 8) + "\n" + std::string(9, ' ') + blocks(8, 7) + "\n" + std::string(9, ' ') +
                        blocks(15, 3) + "\n");

    EXPECT_EQ(full_layout("1234567890123", 6, 1, LineEnd::lf), "     1\n234567\n890123\n");
}

TEST(LayoutBlocks, WithACapacityEndsAfterTheLastWholeBlockThatLeavesRoom) {
    const std::string d = "1234567890123";
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 1000), "     1 234567 890123\n");
    // Before the third block only 7 characters are left, fewer than 6 + 8.
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 21), "     1 234567\n");
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 15), "     1\n");
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 14), "\n") << "13 characters of room are fewer than 6 + 8";
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 2), "\n");
    EXPECT_EQ(layout(d, 6, 10, LineEnd::lf, 1), "");
    for (int count : {1, 6, 7, 60, 61, 600, 1234}) {
        std::string many = numerals(count);
        EXPECT_EQ(full_layout(many, 6, 10, LineEnd::crlf), layout(many, 6, 10, LineEnd::crlf, 100000))
            << count;
    }
}

TEST(DigitBlocksText, LaysOutDecimalDigitsInSixesWithCrlf) {
    std::vector<char> buf(4000);
    int length = digit_blocks_text(bn_from_u64(1234567), buf.data(), static_cast<int>(buf.size()));
    EXPECT_EQ(std::string(buf.data(), length), "     1 234567\r\n");

    BigNum largest = pow2_minus(4096, 1);
    length = digit_blocks_text(largest, buf.data(), static_cast<int>(buf.size()));
    std::string text(buf.data(), length);
    std::string compact;
    for (char c : text)
        if (c >= '0' && c <= '9') compact += c;
    EXPECT_EQ(compact, digits(largest, 10));
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    length = digit_blocks_text(largest, buf.data(), 200);
    text.assign(buf.data(), length);
    EXPECT_LT(length, 200);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.substr(0, 3), "  1") << "1,234 digits leave a four-digit front block";
}
