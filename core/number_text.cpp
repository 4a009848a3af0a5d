// The number reader: UTF-16 text to BigNum.
//
// Leading white space is skipped; "0x", "0b" or "0o" (either case) right
// there selects base 16, 2 or 8, anything else reads as decimal. Separators
// (space, tab, CR, LF, comma, apostrophe, underscore) are ignored wherever
// they stand after that point. There is no sign: '+' and '-' are invalid.
//
// Prefixed digits are folded in one at a time with bn_mul_add_small; decimal
// digits are gathered 19 at a time and folded in as value * 10^19 + chunk, so
// a 1,234-digit number costs about 65 limb passes. Once a number is known to
// be too large the rest of the text is still scanned, so that an invalid
// character anywhere still gives PARSE_INVALID and the digit count is the
// whole count (the label reports it).
#include "core/number_text.h"

namespace {

constexpr u64 POW10[20] = {1ull,
                           10ull,
                           100ull,
                           1000ull,
                           10000ull,
                           100000ull,
                           1000000ull,
                           10000000ull,
                           100000000ull,
                           1000000000ull,
                           10000000000ull,
                           100000000000ull,
                           1000000000000ull,
                           10000000000000ull,
                           100000000000000ull,
                           1000000000000000ull,
                           10000000000000000ull,
                           100000000000000000ull,
                           1000000000000000000ull,
                           10000000000000000000ull};
constexpr int DECIMAL_CHUNK = 19;

bool is_white(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool is_separator(char16_t c) {
    return is_white(c) || c == u',' || c == u'\'' || c == u'_';
}

// 0..15 for 0-9, A-F, a-f; -1 for anything else.
int digit_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The base a prefix letter selects, or 0 when c is no prefix letter.
int prefix_base(char16_t c) {
    switch (c) {
        case u'x':
        case u'X':
            return 16;
        case u'b':
        case u'B':
            return 2;
        case u'o':
        case u'O':
            return 8;
        default:
            return 0;
    }
}

struct Scan {
    BigNum value;
    int digits = 0;
    bool too_large = false;
};

int finish(const Scan& scan, BigNum& value) {
    if (scan.digits == 0) return PARSE_EMPTY;
    if (scan.too_large || bn_bit_length(scan.value) > MAX_BITS) return PARSE_TOO_LARGE;
    value = scan.value;
    return PARSE_OK;
}

int read_prefixed(const char16_t* p, const char16_t* end, int base, Scan& scan) {
    for (; p < end; ++p) {
        if (is_separator(*p)) continue;
        int digit = digit_value(*p);
        if (digit < 0 || digit >= base) return PARSE_INVALID;
        if (++scan.digits > MAX_PREFIXED_DIGITS) scan.too_large = true;
        if (!scan.too_large && !bn_mul_add_small(scan.value, static_cast<u64>(base), static_cast<u64>(digit)))
            scan.too_large = true;
    }
    return PARSE_OK;
}

int read_decimal(const char16_t* p, const char16_t* end, Scan& scan) {
    u64 chunk = 0;
    int in_chunk = 0;
    for (; p < end; ++p) {
        if (is_separator(*p)) continue;
        if (*p < u'0' || *p > u'9') return PARSE_INVALID;
        if (++scan.digits > MAX_DECIMAL_DIGITS) scan.too_large = true;
        if (scan.too_large) continue;
        chunk = chunk * 10 + static_cast<u64>(*p - u'0');
        if (++in_chunk == DECIMAL_CHUNK) {
            if (!bn_mul_add_small(scan.value, POW10[DECIMAL_CHUNK], chunk)) scan.too_large = true;
            chunk = 0;
            in_chunk = 0;
        }
    }
    if (!scan.too_large && in_chunk > 0 && !bn_mul_add_small(scan.value, POW10[in_chunk], chunk))
        scan.too_large = true;
    return PARSE_OK;
}

}  // namespace

int parse_number(const char16_t* text, std::size_t length, BigNum& value, NumberTextInfo* info) {
    const char16_t* p = text;
    const char16_t* end = text + length;
    while (p < end && is_white(*p)) ++p;

    int base = 10;
    if (end - p >= 2 && p[0] == u'0' && prefix_base(p[1]) != 0) {
        base = prefix_base(p[1]);
        p += 2;
    }

    Scan scan;
    int code = base == 10 ? read_decimal(p, end, scan) : read_prefixed(p, end, base, scan);
    if (code == PARSE_OK) code = finish(scan, value);
    if (info != nullptr) {
        info->base = base;
        info->digits = scan.digits;
    }
    return code;
}
