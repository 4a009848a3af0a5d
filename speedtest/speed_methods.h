// The speed-test methods: their indices and their English names. The names
// stay in English in every language (the history file and bench.txt store
// them), so they are constants here and not texts of the language tables.
#pragma once
#include <string>

enum SpeedMethod : int {
    METHOD_BASIC = 0,         // trial division + Miller-Rabin, one number at a time
    METHOD_THREE_ROUNDS = 1,  // pre-sieve + three rounds side by side
    METHOD_ONE_ROUND = 2,     // pre-sieve + one base-2 round + pseudoprime table
    METHOD_FOUR_AT_ONCE = 3,  // the same round on four numbers interleaved
    METHOD_AVX2 = 4,          // 32 at once (8 lanes x 4); 16 on the FMA units above 2^31
    METHOD_AVX512 = 5,        // 64 at once (16 lanes x 4); 32 on the FMA units above 2^31
    METHOD_GRAPHICS = 6,      // the graphics card; counted as METHOD_FOUR_AT_ONCE on the processor
    METHOD_SIEVE = 7,         // sieve of Eratosthenes, the reference
};
constexpr int SPEED_METHOD_COUNT = 8;

// Short name (history, Compare All table, self-test), long name (the Method
// line of a single result) and what the method does from 2^31 up.
const char* method_short_name(int method);
const char* method_long_name(int method);
const char* method_64bit_description(int method);
// The long name as result pages show it: a name that continues the one
// above it ("  ... testing 4 numbers at once") reads "1 MR round + table,
// testing 4 numbers at once" on a page, where no line stands above it.
std::string method_page_name(int method);
