// The number reader and writers against GMP's own conversions, on random
// numbers up to 4,096 bits in every base, with separators sprinkled in.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "bignum_gmp.h"
#include "core/number_format.h"
#include "core/number_text.h"

using bignum_gmp::Mpz;

namespace {

std::string gmp_digits(mpz_srcptr x, int base) {
    std::string s(mpz_sizeinbase(x, base) + 2, '\0');
    mpz_get_str(s.data(), base, x);
    s.resize(std::char_traits<char>::length(s.c_str()));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string with_commas(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

const char* prefix_of(int base) {
    return base == 16 ? "0x" : base == 2 ? "0b" : base == 8 ? "0o" : "";
}

// Inserts separators at random places after the prefix (and, for decimal, before the first digit).
std::string sprinkle(const std::string& digits, gmp_randstate_t state) {
    static const char SEPARATORS[] = " \t\r\n,'_";
    std::string out;
    for (char c : digits) {
        if (gmp_urandomm_ui(state, 4) == 0) out += SEPARATORS[gmp_urandomm_ui(state, 7)];
        out += c;
    }
    if (gmp_urandomm_ui(state, 2) == 0) out += SEPARATORS[gmp_urandomm_ui(state, 7)];
    return out;
}

struct Random {
    gmp_randstate_t state;
    Random() {
        gmp_randinit_mt(state);
        gmp_randseed_ui(state, 20240611);
    }
    ~Random() { gmp_randclear(state); }
};

}  // namespace

TEST(NumberTextOracle, ReaderAndWritersAgreeWithGmpInEveryBase) {
    Random rnd;
    for (int i = 0; i < 200; ++i) {
        Mpz x;
        mp_bitcnt_t bits = 1 + gmp_urandomm_ui(rnd.state, 4096);
        if (i % 2)
            mpz_rrandomb(x, rnd.state, bits);
        else
            mpz_urandomb(x, rnd.state, bits);
        BigNum n = bignum_gmp::to_bignum(x);
        for (int base : {2, 8, 10, 16}) {
            std::string expected = gmp_digits(x, base);
            char out[4200];
            int length = format_digits(n, base, out, sizeof out);
            ASSERT_EQ(std::string(out, length), expected)
                << "base " << base << " value " << bignum_gmp::hex(x);

            std::string text =
                (i % 3 == 0 ? "  " : "") + std::string(prefix_of(base)) + sprinkle(expected, rnd.state);
            std::u16string wide(text.begin(), text.end());
            BigNum back;
            NumberTextInfo info;
            ASSERT_EQ(parse_number(wide.data(), wide.size(), back, &info), PARSE_OK) << text;
            ASSERT_EQ(mpz_cmp(Mpz(back), x), 0) << text;
            EXPECT_EQ(info.base, base);
            EXPECT_EQ(info.digits, static_cast<int>(expected.size()));
        }
        std::string decimal = gmp_digits(x, 10);
        char grouped[1700];
        int length = format_decimal_grouped(n, grouped, sizeof grouped);
        ASSERT_EQ(std::string(grouped, length), with_commas(decimal));
    }
}

TEST(NumberTextOracle, RejectsAnyForeignCharacterInsertedIntoANumber) {
    Random rnd;
    const std::string foreign = "-+.;:xX/gGzZ!#";
    for (int i = 0; i < 200; ++i) {
        Mpz x;
        mpz_urandomb(x, rnd.state, 1 + gmp_urandomm_ui(rnd.state, 2000));
        mpz_setbit(x, 0);  // no lone "0" that an x would turn into a prefix
        std::string text = gmp_digits(x, 10);
        std::size_t at = 1 + gmp_urandomm_ui(rnd.state, text.size());
        text.insert(at, 1, foreign[gmp_urandomm_ui(rnd.state, foreign.size())]);
        std::u16string wide(text.begin(), text.end());
        BigNum back;
        EXPECT_EQ(parse_number(wide.data(), wide.size(), back), PARSE_INVALID) << text;
    }
}
