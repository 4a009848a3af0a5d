// Conversions between BigNum and GMP integers, and random operands with long
// runs of zero and one bits, for the differential suites.
#pragma once
#include <gmp.h>

#include <string>

#include "core/bignum.h"

namespace bignum_gmp {

// An mpz_t that frees itself.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const BigNum& a) {
        mpz_init(v);
        mpz_import(v, static_cast<size_t>(a.len), -1, sizeof(u64), 0, 0, a.limb);
    }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(v); }
    operator mpz_ptr() { return v; }
    operator mpz_srcptr() const { return v; }
};

// The low 65 limbs of a non-negative x, normalised.
inline BigNum to_bignum(mpz_srcptr x) {
    Mpz low;
    mpz_fdiv_r_2exp(low, x, 64 * BN_LIMBS);
    BigNum r;
    size_t count = 0;
    mpz_export(r.limb, &count, -1, sizeof(u64), 0, 0, low);
    r.len = static_cast<std::int32_t>(count);
    return r;
}

inline std::string hex(mpz_srcptr x) {
    char* text = mpz_get_str(nullptr, 16, x);
    std::string s = std::string("0x") + text;
    void (*free_fn)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &free_fn);
    free_fn(text, std::char_traits<char>::length(text) + 1);
    return s;
}

inline std::string hex(const BigNum& a) {
    return hex(Mpz(a));
}

// A random value of exactly `limbs` limbs (top limb non-zero): alternately
// uniform bits and GMP's long runs of zeros and ones, which stress carries.
inline BigNum random_limbs(gmp_randstate_t state, int limbs, bool runs) {
    Mpz x;
    if (limbs == 0) return BigNum{};
    if (runs) {
        mpz_rrandomb(x, state, 64 * limbs);
    } else {
        mpz_urandomb(x, state, 64 * limbs);
        mpz_setbit(x, 64 * limbs - 1 - (mpz_get_ui(x) % 64));
    }
    return to_bignum(x);
}

}  // namespace bignum_gmp
