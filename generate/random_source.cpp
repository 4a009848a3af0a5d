// The random words of prime generation and the uniform draw in a range.
//
// random_u64_in keeps only words below the largest multiple of w that is
// below 2^64 - 1, so that every residue mod w is equally likely; at worst
// (w just above 2^63) half the words are drawn again.
#include "generate/random_source.h"

#include "platform/platform.h"

bool random_words(const RandomSource& source, u64* words, int count) {
    if (count <= 0) return true;
    if (source.read != nullptr) return source.read(source.context, words, count);
    return crypto_random(words, sizeof(u64) * static_cast<unsigned>(count));
}

bool random_u64_in(const RandomSource& source, u64 lo, u64 hi, u64& out) {
    const u64 w = hi - lo + 1;
    u64 v = 0;
    if (w == 0) {
        if (!random_words(source, &v, 1)) return false;
        out = v;
        return true;
    }
    const u64 limit = ~u64{0} - (~u64{0} % w);  // 2^64 - 1 - ((2^64 - 1) mod w)
    do {
        if (!random_words(source, &v, 1)) return false;
    } while (v >= limit);
    out = lo + v % w;
    return true;
}
