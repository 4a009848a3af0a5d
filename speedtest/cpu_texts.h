// The processor's name and the texts that describe threads, processor
// features and sizes on the speed-test pages, the self-test and the About
// box. Texts from the language tables are in the current language (UTF-16);
// the processor name is the system's (UTF-8).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The processor name without leading and trailing blanks, or "(unknown)"
// when the system gives none: in English for files and reports (cpu_name),
// in the current language for pages (cpu_name_text).
std::string cpu_name();
std::u16string cpu_name_text();
std::string trim_processor_name(const std::string& raw);

// "%d thread%ls" with the labels "1 per core" (2 <= t <= cores < logical),
// "2 per core" (t = logical > cores) and "N processor groups" (groups >= 2,
// t >= 2). thread_description reads this machine.
std::u16string thread_description_for(int threads, int logical, int cores, int groups);
std::u16string thread_description(int threads);

// The Threads menu's choices for `logical` processors and `cores` cores:
// all, then one per core when there are fewer cores, then the powers of two
// below the core count, largest first; at most 16. A choice's text carries
// its note after a tab ("all", "1 per core").
struct ThreadChoice {
    int threads = 0;
    std::u16string text;
};
std::vector<ThreadChoice> thread_choices(int logical, int cores);

// "AVX2 yes, AVX-512 no" and ", IFMA yes" when AVX-512F and IFMA are both
// there, from the processor feature query.
std::u16string cpu_feature_text_for(bool avx2, bool avx512f, bool ifma);
std::u16string cpu_feature_text();

// "%.1f GB" from 2^30 bytes, "%.0f KB" below 2^20, else "%.0f MB".
std::string format_size(std::uint64_t bytes);
