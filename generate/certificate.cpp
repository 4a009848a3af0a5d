// Pocklington's theorem (1914), in the form used by Maurer's method: let
// p - 1 = 2 R q with q prime. If a^(p-1) = 1 (mod p) and
// gcd(a^(2R) - 1, p) = 1, every prime factor r of p is 1 mod q, so r > q; when
// also q^2 > p, p has no prime factor up to its square root and is prime.
// Checking a chain therefore proves its top prime from the bottom one, which
// the exact test below 2^64 proves.
//
// The verifier reads certificates from outside (the command line's
// certificate reader), so every product it forms is first bounded by bit
// lengths: nothing can pass the 4,096-bit limit of BigNum.
#include "generate/certificate.h"

#include "core/mont.h"
#include "core/prime_u64.h"

namespace {

bool is_one(const BigNum& n) {
    return n.len == 1 && n.limb[0] == 1;
}

// p = 2 R q + 1 exactly; the bit lengths keep 2 R q within the limit.
bool multiplier_equation_holds(const BigNum& p, const BigNum& R, const BigNum& q) {
    if (R.len == 0 || q.len == 0) return false;
    if (bn_bit_length(R) + bn_bit_length(q) > bn_bit_length(p)) return false;  // 2 R q >= 2^(bits of p)
    BigNum twice = bn_mul(R, q);
    bn_mul_add_small(twice, 2, 1);
    return bn_cmp(twice, p) == 0;
}

// q^2 > p, without forming a square that could not fit.
bool square_exceeds(const BigNum& q, const BigNum& p) {
    const int qb = bn_bit_length(q);
    if (2 * qb - 2 >= bn_bit_length(p)) return true;  // q^2 >= 2^(2qb - 2) >= 2^(bits of p) > p
    return bn_cmp(bn_mul(q, q), p) > 0;
}

CertificateFault step_fault(const Certificate& c, int i) {
    const BigNum& p = c.primes[i];
    if (c.sizes[i] < 2 || c.sizes[i] > MAX_BITS || bn_bit_length(p) != c.sizes[i])
        return CertificateFault::size;
    if (c.bases[i] == 0)
        return p.len == 1 && prime_test_u64(p.limb[0]) ? CertificateFault::none : CertificateFault::not_exact;
    if (i + 1 >= c.steps) return CertificateFault::chain_ends;
    if (c.bases[i] < 2) return CertificateFault::bad_base;
    const BigNum& q = c.primes[i + 1];
    const BigNum& R = c.multipliers[i];
    if (!multiplier_equation_holds(p, R, q)) return CertificateFault::equation;
    if (!square_exceeds(q, p)) return CertificateFault::square;
    const bool proven =
        pocklington_step(p, R, q, static_cast<u64>(c.bases[i]), nullptr) == PocklingtonOutcome::proven;
    return proven ? CertificateFault::none : CertificateFault::pocklington;
}

}  // namespace

PocklingtonOutcome pocklington_step(const BigNum& p, const BigNum& R, const BigNum& q, u64 a,
                                    const CancelFlag* cancel) {
    MontContext ctx;
    mont_init(ctx, p);
    BigNum base = bn_from_u64(a);
    if (p.len == 1) base = bn_from_u64(a % p.limb[0]);
    BigNum two_r = R;
    bn_mul_add_small(two_r, 2, 0);
    u64 m[MONT_MAX_LIMBS], x[MONT_MAX_LIMBS], y[MONT_MAX_LIMBS];
    mont_to(ctx, m, base);
    if (!mont_pow(ctx, x, m, two_r, cancel)) return PocklingtonOutcome::stopped;  // a^(2R)
    if (!mont_pow(ctx, y, x, q, cancel)) return PocklingtonOutcome::stopped;      // a^(p-1)
    if (!mont_equal(ctx, y, ctx.one)) return PocklingtonOutcome::composite;
    BigNum power = mont_from(ctx, x);
    // a^(2R) - 1 mod p; a power of 0 gives p - 1.
    BigNum difference = power.len == 0 ? bn_sub(p, bn_from_u64(1)) : bn_sub(power, bn_from_u64(1));
    const BigNum g = bn_gcd(difference, p);
    if (is_one(g)) return PocklingtonOutcome::proven;
    return bn_cmp(g, p) == 0 ? PocklingtonOutcome::next_base : PocklingtonOutcome::composite;
}

int certificate_size_chain(int bits, std::int32_t* sizes) {
    int steps = 0;
    int s = bits;
    sizes[steps++] = s;
    while (s > GEN_EXACT_MAX_BITS && steps < CERTIFICATE_MAX_STEPS) {
        s = s / 2 + 2;
        sizes[steps++] = s;
    }
    return steps;
}

CertificateCheck certificate_check(const Certificate& certificate) {
    if (certificate.steps < 1 || certificate.steps > CERTIFICATE_MAX_STEPS)
        return {0, CertificateFault::step_count};
    for (int i = certificate.steps - 1; i >= 0; --i) {
        const CertificateFault fault = step_fault(certificate, i);
        if (fault != CertificateFault::none) return {i, fault};
    }
    return {};
}

int certificate_verify(const Certificate& certificate) {
    return certificate_check(certificate).fault == CertificateFault::none ? 1 : 0;
}
