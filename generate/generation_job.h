// Prime generation: its kinds and sizes, and GenerationJob, the record of one
// generation that the generator thread and its workers fill and the report
// reads after the end message.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/bignum.h"
#include "core/cancel.h"
#include "generate/random_source.h"
#include "platform/platform.h"

// The index in the Generate screen's type list.
enum GenKind : std::int32_t { GEN_GENERAL = 0, GEN_RSA = 1, GEN_SAFE = 2, GEN_PROVEN = 3 };
constexpr int GEN_KINDS = 4;

constexpr int GEN_MIN_BITS = 2;  // general and proven
constexpr int GEN_RSA_MIN_BITS = 10;
constexpr int GEN_SAFE_MIN_BITS = 3;
constexpr int GEN_MAX_BITS = MAX_BITS;
constexpr int GEN_EXACT_MAX_BITS = 64;  // up to here: uniform draws and the exact test

constexpr int GEN_WINDOW = 8192;         // candidates per sieve window
constexpr int GEN_PROGRESS_WINDOWS = 4;  // thread 0 reports after every fourth window
constexpr int GEN_MAX_THREADS = 256;
constexpr u64 RSA_E_65537 = 65537;
constexpr int VALID_E_MAX = 8;
constexpr int CERTIFICATE_MAX_STEPS = 24;

// A chain of primes p_0 (the result) down to p_(steps - 1) below 2^64, each
// p_i = 2 R_i p_(i+1) + 1 with Pocklington base a_i; the last step has base
// 0 and multiplier 0 (proven by the exact test).
struct Certificate {
    std::int32_t steps = 0;
    std::int32_t sizes[CERTIFICATE_MAX_STEPS] = {};
    std::int32_t bases[CERTIFICATE_MAX_STEPS] = {};
    BigNum primes[CERTIFICATE_MAX_STEPS];
    BigNum multipliers[CERTIFICATE_MAX_STEPS];
};

// One generation. The window thread fills bits, kind, threads, the sink and
// the random source before the generator thread starts and afterwards only
// sets cancel and reads candidates; everything else belongs to the generator
// until its end message.
struct GenerationJob {
    std::int32_t bits = 0;
    std::int32_t kind = GEN_GENERAL;
    std::int32_t threads = 1;  // 1..256
    CancelFlag cancel{0};
    BigNum first;                    // the prime; RSA: p, the larger; safe: p
    BigNum second;                   // RSA: q, the smaller; safe: q = (p - 1) / 2
    BigNum product;                  // RSA: n = p q
    std::atomic<u64> candidates{0};  // random numbers or sieved candidates tried
    double seconds = 0;
    std::int32_t success = 0;    // a result was produced
    std::int32_t cancelled = 0;  // cancel was set when the generator ended
    std::int32_t rounds = 0;     // random-base rounds of the accepted candidate (RSA: the fewer of p and q)
    std::int32_t exact = 0;      // bits <= 64: uniform draws, exact test
    u64 valid_e[VALID_E_MAX] = {};
    std::int32_t valid_e_count = 0;
    Certificate certificate;
    // Why a generation without a result ended other than by cancel.
    std::atomic<std::int32_t> random_failed{0};  // the random source failed: nothing was used
    std::int32_t certificate_failed = 0;         // a proven prime's certificate did not verify
    MessageSink sink;                            // MSG_GENERATE_PROGRESS and MSG_GENERATE_DONE
    RandomSource random;                         // every random word of the generation
};

// Whether bits is a size the kind accepts: general and proven 2..4,096, RSA
// even 10..4,096, safe 3..4,096.
bool gen_size_valid(int kind, int bits);
// Every field back to its start value.
void generation_job_clear(GenerationJob& job);
// Active processors, clamped to 1..256.
int gen_thread_count();

// Reads count words from the job's source; on failure marks the job
// (random_failed) and sets its cancel flag, so every worker stops.
bool gen_random_words(GenerationJob& job, u64* words, int count);
bool gen_random_u64_in(GenerationJob& job, u64 lo, u64 hi, u64& out);
// The job has been asked to stop, by cancel or by a failed source.
inline bool gen_stopping(const GenerationJob& job) {
    return cancel_requested(&job.cancel);
}
