// The English names of the speed-test methods, by method index.
#include "speedtest/speed_methods.h"

namespace {

// The three texts of one method: the short name, the long name and what it does from 2^31 up.
struct MethodNames {
    const char* short_name;
    const char* long_name;
    const char* above_2_31;
};

// Indexed directly by method number, so the rows must stay in SpeedMethod order. A long name that
// starts with exactly two spaces and "... " continues the name above it; method_page_name looks
// for that prefix.
constexpr MethodNames NAMES[SPEED_METHOD_COUNT] = {
    {"Basic, 3 rounds, 64-bit", "Basic: trial division + 3 MR rounds, 64-bit maths (v1.2)",
     "trial division + 4 rounds (bases 2, 13, 23, 1662803), 64-bit"},
    {"Pre-sieve, 3 rounds interleaved", "Pre-sieve + 3 MR rounds side by side (v1.3)",
     "4 rounds (bases 2, 13, 23, 1662803), 64-bit Montgomery"},
    {"Pre-sieve, 1 round + table", "Pre-sieve + 1 MR round + pseudoprime table",
     "1 round, 64-bit Montgomery + table to 2^38"},
    {"1 round, 4 at once", "  ... testing 4 numbers at once (interleaved)",
     "1 round, 4 at once, 64-bit Montgomery + table to 2^38"},
    {"1 round, AVX2 x32", "  ... AVX2: 32 numbers at once (4 x 8 lanes)",
     "1 round, 16 at once on the FMA units (4 x 4 lanes) + table to 2^38"},
    {"1 round, AVX-512 x64", "  ... AVX-512: 64 numbers at once (4 x 16 lanes)",
     "1 round, 32 at once on the FMA units (4 x 8 lanes) + table to 2^38"},
    {"1 round, GPU (OpenCL)", "  ... on the graphics card (GPU, OpenCL)",
     "1 round, 64-bit kernel on the graphics card + table to 2^38"},
    {"Sieve (reference, not MR)", "Sieve of Eratosthenes (reference - not Miller-Rabin)",
     "sieve in 1-million-number blocks"},
};

// Gives null for any index outside 0..SPEED_METHOD_COUNT-1. Each getter below then returns an
// empty string instead of reading past the table.
const MethodNames* names_of(int method) {
    return method >= 0 && method < SPEED_METHOD_COUNT ? &NAMES[method] : nullptr;
}

}  // namespace

const char* method_short_name(int method) {
    const MethodNames* n = names_of(method);
    return n != nullptr ? n->short_name : "";
}

const char* method_long_name(int method) {
    const MethodNames* n = names_of(method);
    return n != nullptr ? n->long_name : "";
}

const char* method_64bit_description(int method) {
    const MethodNames* n = names_of(method);
    return n != nullptr ? n->above_2_31 : "";
}

// Rewrites a continuation name for a page where no line stands above it. Method 3, "  ... testing
// 4 numbers at once (interleaved)", becomes "1 MR round + table, testing 4 numbers at once
// (interleaved)". Method 0 comes back unchanged, and an out-of-range index gives an empty string.
std::string method_page_name(int method) {
    static constexpr char CONTINUED[] = "  ... ";
    // Six characters: sizeof counts the terminating null, which the prefix must not include.
    constexpr std::size_t prefix = sizeof CONTINUED - 1;
    const std::string name = method_long_name(method);
    if (name.compare(0, prefix, CONTINUED) != 0) return name;
    return "1 MR round + table, " + name.substr(prefix);
}
