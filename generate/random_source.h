// The random words of prime generation: the system's cryptographic source
// by default, a scripted one in tests. A source that fails never hands out
// a word: generation stops and says so, since a key must never rest on a
// predictable number.
#pragma once
#include <cstdint>

#include "core/u128.h"

// Fills words[0 .. count - 1]; false when the source failed (the words are
// then not to be used). May be called from several threads at once.
using RandomRead = bool (*)(void* context, u64* words, int count);

struct RandomSource {
    RandomRead read = nullptr;  // nullptr: the system's cryptographic source
    void* context = nullptr;
};

// Reads count words from the source.
bool random_words(const RandomSource& source, u64* words, int count);

// A uniform value in lo .. hi (lo <= hi) by rejection sampling: with
// w = hi - lo + 1 (mod 2^64), the full range (w = 0) takes one raw word;
// otherwise words v are drawn until v < 2^64 - 1 - ((2^64 - 1) mod w), and
// the value is lo + v mod w. False when the source failed.
bool random_u64_in(const RandomSource& source, u64 lo, u64 hi, u64& out);
