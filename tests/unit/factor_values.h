// Decimal values and printable factor lists for the factorisation suites.
#pragma once
#include <string>

#include "core/bignum.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "factor/factor_list.h"

namespace factor_values {

// A decimal (or 0x) literal; the suites only pass valid text.
inline BigNum big(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    BigNum n;
    parse_number(wide.data(), wide.size(), n);
    return n;
}

inline std::string dec(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    format_digits(n, 10, buf, sizeof buf);
    return buf;
}

// "71 839^2:B 12345:C": each entry's value, ^multiplicity above 1, and :B
// for a probable prime or :C for an unfactored part (proven primes bare).
inline std::string describe(const FactorList& list) {
    std::string out;
    for (int i = 0; i < list.count; ++i) {
        const FactorEntry& e = list.entry[i];
        if (i > 0) out.append(" ");
        out.append(dec(e.value));
        if (e.multiplicity != 1) out.append("^").append(std::to_string(e.multiplicity));
        if (e.status == FACTOR_PROBABLE_PRIME) out.append(":B");
        if (e.status == FACTOR_UNFACTORED) out.append(":C");
    }
    if (list.unrecorded != 0) out.append(" +").append(std::to_string(list.unrecorded)).append(" unrecorded");
    return out;
}

// The product of the entries with their multiplicities.
inline BigNum product(const FactorList& list) {
    BigNum p = bn_from_u64(1);
    for (int i = 0; i < list.count; ++i)
        for (int k = 0; k < list.entry[i].multiplicity; ++k) p = bn_mul(p, list.entry[i].value);
    return p;
}

}  // namespace factor_values
