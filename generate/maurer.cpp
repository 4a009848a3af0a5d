// Maurer's method ("Fast generation of prime numbers and secure public-key
// cryptographic parameters", J. Cryptology 8, 1995; Handbook of Applied
// Cryptography 4.62), in its simple form with q about half of p: the chain
// of sizes is s_(i+1) = floor(s_i / 2) + 2, so that q^2 > p holds at every
// step by size alone. The bottom prime is drawn uniformly below 2^64 and
// proven by the exact test; each step above draws random multipliers R,
// rejects p = 2 R q + 1 with a small factor, and proves the first survivor
// that passes Pocklington's test with a small base (certificate.cpp). Each
// step costs about as much as a random probable prime of its size.
#include "generate/maurer.h"

#include "core/miller_rabin.h"
#include "core/parallel_run.h"
#include "core/prime_u64.h"
#include "generate/certificate.h"

namespace {

// No odd prime below 65,536 divides n; the primes go in products below
// 2^64 so that one pass over n's limbs serves three or four of them, and
// most n stop at the first few products.
bool no_small_factor(const BigNum& n) {
    const SmallPrimes primes = small_primes_65536();
    int first = 0;
    while (first < primes.count) {
        u64 product = primes.p[first];
        int end = first + 1;
        while (end < primes.count && product <= UINT64_MAX / primes.p[end]) product *= primes.p[end++];
        const u64 r = bn_mod_small(n, product);
        for (int i = first; i < end; ++i)
            if (r % primes.p[i] == 0) return false;
        first = end;
    }
    return true;
}

// R0 uniform in 0 .. I - 1: I's limb count of random words, the top one
// masked to the bit length of I's top limb, drawn again until below I.
bool draw_below(GenerationJob& job, const BigNum& I, BigNum& out) {
    const int top_bits = bn_bit_length(I) - 64 * (I.len - 1);
    const u64 mask = top_bits == 64 ? ~u64{0} : (u64{1} << top_bits) - 1;
    do {
        out = BigNum{};
        if (!gen_random_words(job, out.limb, I.len)) return false;
        out.limb[I.len - 1] &= mask;
        out.len = I.len;
        bn_normalise(out);
    } while (bn_cmp(out, I) >= 0);
    return true;
}

BigNum power_of_two(int exponent) {
    BigNum n;
    n.limb[exponent / 64] = u64{1} << (exponent % 64);
    n.len = exponent / 64 + 1;
    return n;
}

// Tries one p = 2 R q + 1; true when found and stored.
bool try_multiplier(MaurerStep& step, const BigNum& I, const BigNum& R0) {
    GenerationJob& job = *step.job;
    BigNum R = bn_add(I, R0);
    bn_add_small(R, 1);
    BigNum p = bn_mul(R, step.q);
    bn_mul_add_small(p, 2, 1);
    if (bn_bit_length(p) != step.bits || !no_small_factor(p)) return false;
    // A base-2 round (on the fast kernels) rejects nearly every composite
    // before the slower Pocklington powers; a stopped round proves nothing.
    if (!mr_base2_bignum(p, &job.cancel) || gen_stopping(job)) return false;
    for (int a : POCKLINGTON_BASES) {
        const PocklingtonOutcome outcome = pocklington_step(p, R, step.q, static_cast<u64>(a), &job.cancel);
        if (outcome == PocklingtonOutcome::next_base) continue;
        if (outcome != PocklingtonOutcome::proven) return false;
        std::int32_t expected = 0;
        if (!step.found.compare_exchange_strong(expected, 1)) return false;
        step.p = p;
        step.R = R;
        step.base = a;
        return true;
    }
    return false;  // all six bases give gcd = p: drop this p
}

// The bottom of the chain: a uniform prime of `bits` bits (at most 64).
bool draw_bottom_prime(GenerationJob& job, int bits, u64& prime) {
    const u64 lo = u64{1} << (bits - 1);
    const u64 hi = bits == 64 ? ~u64{0} : (u64{1} << bits) - 1;
    for (;;) {
        if (gen_stopping(job)) return false;
        if (!gen_random_u64_in(job, lo, hi, prime)) return false;
        job.candidates.fetch_add(1);
        if (prime_test_u64(prime)) return true;
    }
}

}  // namespace

void maurer_step_worker(void* arg, int index) {
    MaurerStep& step = *static_cast<MaurerStep*>(arg);
    GenerationJob& job = *step.job;
    BigNum twice_q = step.q;
    bn_mul_add_small(twice_q, 2, 0);
    const BigNum I = bn_div(power_of_two(step.bits - 1), twice_q);
    int tries = 0;
    while (step.found.load() == 0 && !gen_stopping(job)) {
        BigNum R0;
        if (!draw_below(job, I, R0)) return;
        const bool found = try_multiplier(step, I, R0);
        job.candidates.fetch_add(1);
        if (index == 0 && ++tries % MAURER_PROGRESS_TRIES == 0)
            post_message(job.sink, MSG_GENERATE_PROGRESS, 0, 0);
        if (found) return;
    }
}

int maurer_generate(GenerationJob& job) {
    Certificate& c = job.certificate;
    c = Certificate{};
    c.steps = certificate_size_chain(job.bits, c.sizes);
    const int last = c.steps - 1;
    u64 bottom = 0;
    if (!draw_bottom_prime(job, c.sizes[last], bottom)) return 0;
    c.primes[last] = bn_from_u64(bottom);
    for (int i = last - 1; i >= 0; --i) {
        MaurerStep step;
        step.q = c.primes[i + 1];
        step.bits = c.sizes[i];
        step.job = &job;
        const int threads = step.bits <= MAURER_ONE_THREAD_MAX_BITS ? 1 : job.threads;
        parallel_run(threads, maurer_step_worker, &step);
        if (gen_stopping(job) || step.found.load() == 0) return 0;
        c.primes[i] = step.p;
        c.multipliers[i] = step.R;
        c.bases[i] = step.base;
    }
    job.first = c.primes[0];
    if (certificate_verify(c) == 1) return 1;
    job.certificate_failed = 1;
    return 0;
}
