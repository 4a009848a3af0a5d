// Random sources for the generation tests: a list of words handed out in
// order, a SplitMix64 stream (reproducible, as many words as wanted), and
// either of them failing after a given number of words. Safe to read from
// several threads; the words go out in one order only on one thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

#include "core/splitmix64.h"
#include "generate/random_source.h"

struct ScriptedWords {
    std::vector<u64> words;  // handed out first, in order
    bool stream = false;     // after the list: SplitMix64 words from `state`
    u64 state = 0;
    std::size_t fail_after = ~std::size_t{0};  // reads that would pass this many words fail
    std::atomic<std::size_t> used{0};

    static bool read(void* context, u64* out, int count) {
        auto& self = *static_cast<ScriptedWords*>(context);
        const std::size_t first = self.used.fetch_add(static_cast<std::size_t>(count));
        if (first + static_cast<std::size_t>(count) > self.fail_after) return false;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = first + static_cast<std::size_t>(i);
            if (at < self.words.size()) {
                out[i] = self.words[at];
            } else if (self.stream) {
                out[i] = splitmix64_mix(self.state + SPLITMIX64_GAMMA * (at - self.words.size() + 1));
            } else {
                return false;  // the script ran out: a test that needs more words fails
            }
        }
        return true;
    }
    RandomSource source() { return RandomSource{read, this}; }
};
