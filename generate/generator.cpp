// The generator thread: one generation from start to end message.
//
// Up to 64 bits every number is drawn uniformly (random_u64_in) and tested
// with the exact test, so every prime of the size is equally likely. Above,
// find_probable_prime searches random sieve windows on every thread; an RSA
// key repeats the draw of q until |p - q| > 2^T; a safe prime is found as
// its q. The proven kind above 64 bits is Maurer's chain (maurer.cpp).
#include "generate/generator.h"

#include "core/prime_u64.h"
#include "generate/maurer.h"
#include "generate/probable_prime_search.h"

namespace {

constexpr u64 SMALL_EXPONENTS[] = {3, 5, 17, 257, RSA_E_65537};

u64 low_bits_mask(int bits) {
    return bits >= 64 ? ~u64{0} : (u64{1} << bits) - 1;
}

// Draws from lo .. hi until accept(x); false when stopped (cancel or a failed source).
template <typename Accept>
bool draw_until(GenerationJob& job, u64 lo, u64 hi, u64& x, Accept accept) {
    for (;;) {
        if (gen_stopping(job)) return false;
        if (!gen_random_u64_in(job, lo, hi, x)) return false;
        job.candidates.fetch_add(1);
        if (accept(x)) return true;
    }
}

bool exact_prime(GenerationJob& job, int bits) {
    u64 x = 0;
    if (!draw_until(job, u64{1} << (bits - 1), low_bits_mask(bits), x, prime_test_u64)) return false;
    job.first = bn_from_u64(x);
    if (job.kind == GEN_PROVEN) {
        Certificate& c = job.certificate;
        c.steps = 1;
        c.sizes[0] = bits;
        c.primes[0] = job.first;
    }
    return true;
}

// No condition mod 8 at this size: q = 1 mod 4 (p = 3 mod 8) is allowed.
bool exact_safe(GenerationJob& job, int bits) {
    u64 q = 0;
    const auto safe = [](u64 x) { return prime_test_u64(x) && prime_test_u64(2 * x + 1); };
    if (!draw_until(job, u64{1} << (bits - 2), low_bits_mask(bits - 1), q, safe)) return false;
    job.second = bn_from_u64(q);
    job.first = bn_from_u64(2 * q + 1);
    return true;
}

bool exact_rsa(GenerationJob& job, int bits) {
    const int k = bits / 2;
    const u64 lo = u64{3} << (k - 2);  // top two bits set
    const u64 hi = low_bits_mask(k);
    const auto key_prime = [](u64 x) { return prime_test_u64(x) && x % RSA_E_65537 != 1; };
    u64 g = 0, h = 0;
    if (!draw_until(job, lo, hi, g, key_prime)) return false;
    if (!draw_until(job, lo, hi, h, [&](u64 x) { return x != g && key_prime(x); })) return false;
    const u64 p = g > h ? g : h;
    const u64 q = g > h ? h : g;
    job.first = bn_from_u64(p);
    job.second = bn_from_u64(q);
    job.product = bn_mul(job.first, job.second);
    job.valid_e_count = rsa_valid_exponents(p, q, job.valid_e);
    return true;
}

bool exact_generation(GenerationJob& job) {
    job.exact = 1;
    switch (job.kind) {
        case GEN_SAFE:
            return exact_safe(job, job.bits);
        case GEN_RSA:
            return exact_rsa(job, job.bits);
        default:
            return exact_prime(job, job.bits);
    }
}

bool large_rsa(GenerationJob& job) {
    const int k = job.bits / 2;
    const int T = rsa_distance_exponent(job.bits);
    BigNum p, q;
    std::int32_t p_rounds = 0, q_rounds = 0;
    if (!find_probable_prime(job, k, GEN_RSA, p, p_rounds)) return false;
    for (;;) {
        if (!find_probable_prime(job, k, GEN_RSA, q, q_rounds)) return false;
        const BigNum distance = bn_cmp(p, q) >= 0 ? bn_sub(p, q) : bn_sub(q, p);
        if (bn_bit_length(distance) > T) break;
    }
    const bool p_larger = bn_cmp(p, q) > 0;
    job.first = p_larger ? p : q;
    job.second = p_larger ? q : p;
    job.product = bn_mul(job.first, job.second);
    job.rounds = p_rounds < q_rounds ? p_rounds : q_rounds;
    return true;
}

bool large_generation(GenerationJob& job) {
    switch (job.kind) {
        case GEN_GENERAL:
            return find_probable_prime(job, job.bits, GEN_GENERAL, job.first, job.rounds);
        case GEN_SAFE: {
            if (!find_probable_prime(job, job.bits, GEN_SAFE, job.second, job.rounds)) return false;
            job.first = job.second;
            bn_mul_add_small(job.first, 2, 1);
            return true;
        }
        case GEN_RSA:
            return large_rsa(job);
        default:
            return maurer_generate(job) == 1;
    }
}

}  // namespace

int rsa_valid_exponents(u64 p, u64 q, u64* out) {
    const u128 phi = mul_64x64(p - 1, q - 1);
    int count = 0;
    for (u64 e : SMALL_EXPONENTS)
        if (static_cast<u128>(e) < phi && (p - 1) % e != 0 && (q - 1) % e != 0) out[count++] = e;
    return count;
}

int rsa_distance_exponent(int bits) {
    const int half = bits / 2;
    return (half > 101 ? half : 101) - 100;
}

void gen_generate(GenerationJob& job) {
    const double started = clock_seconds();
    const bool produced = job.bits <= GEN_EXACT_MAX_BITS ? exact_generation(job) : large_generation(job);
    job.success = produced && !gen_stopping(job) ? 1 : 0;
    job.cancelled = cancel_requested(&job.cancel) && job.random_failed.load() == 0 ? 1 : 0;
    job.seconds = clock_seconds() - started;
}

void gen_thread(void* arg) {
    GenerationJob& job = *static_cast<GenerationJob*>(arg);
    gen_generate(job);
    post_message(job.sink, MSG_GENERATE_DONE, 0, 0);
}
