// The saved list of Save List: every prime of the range in decimal digits,
// one per line, each line ended by CR LF, in increasing order, no header.
//
// Written through a 1 MiB buffer into a temporary file beside the chosen
// one, which takes the chosen name only when the writing ends without a
// write error: a failed write never leaves a file that looks complete, and
// a file that was there before is kept.
#pragma once
#include <atomic>
#include <string>

#include "core/bignum.h"
#include "ranges/range_job.h"

constexpr std::size_t LIST_BUFFER_BYTES = 1 << 20;

enum class ListOutcome {
    saved,    // every prime of the range is in the file
    stopped,  // cancelled: the file holds the primes found before the stop
    failed,   // the file could not be created or written: nothing was saved
};

struct AtomicFile;

struct RangeListFile {
    std::string path;  // UTF-8
    AtomicFile* file = nullptr;
    char* buffer = nullptr;
    std::size_t fill = 0;
    bool write_error = false;
    RangeJob* job = nullptr;  // its cancel flag stops the count after a failed write
    std::atomic<u64> written{0};
    std::atomic<u64> last_offset{0};
};

// Creates the temporary file and the buffer; false (nothing created) when
// either fails.
bool range_list_open(RangeListFile& list, const std::string& path, RangeJob& job);
// The per_prime callback of the count (user is the RangeListFile).
void range_write_prime(void* user, u64 offset);
// Writes the rest and puts the file in place (also after a stop), or
// removes it after a write error.
ListOutcome range_list_close(RangeListFile& list);

// One line of the list: the digits of From + offset and CR LF; returns its length.
int range_list_line(const BigNum& from, u64 offset, char* out, int capacity);
