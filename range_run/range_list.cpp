// Writing the saved list of primes.
#include "range_run/range_list.h"

#include <cstring>

#include "core/number_format.h"
#include "ranges/range_memory.h"
#include "support/file_save.h"

namespace {

constexpr int LIST_LINE_CHARS = DECIMAL_DIGITS_MAX + 3;

int u64_digits(u64 v, char* out) {
    char reversed[20];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

bool flush(RangeListFile& list) {
    if (list.fill == 0) return true;
    const bool ok = atomic_write(list.file, list.buffer, list.fill);
    list.fill = 0;
    return ok;
}

}  // namespace

int range_list_line(const BigNum& from, u64 offset, char* out, int capacity) {
    char line[LIST_LINE_CHARS + 1];
    int n;
    if (bn_bit_length(from) <= 64 && (from.len == 0 || from.limb[0] <= ~u64{0} - offset)) {
        n = u64_digits((from.len > 0 ? from.limb[0] : 0) + offset, line);
    } else {
        BigNum v = from;
        bn_add_small(v, offset);
        n = format_digits(v, 10, line, LIST_LINE_CHARS);
    }
    line[n++] = '\r';
    line[n++] = '\n';
    if (n > capacity) return 0;
    std::memcpy(out, line, static_cast<std::size_t>(n));
    return n;
}

bool range_list_open(RangeListFile& list, const std::string& path, RangeJob& job) {
    list.path = path;
    list.job = &job;
    list.fill = 0;
    list.write_error = false;
    list.written.store(0);
    list.last_offset.store(0);
    list.buffer = static_cast<char*>(range_allocate(LIST_BUFFER_BYTES, RangeBuffer::segment));
    list.file = list.buffer != nullptr ? open_atomic(path, "wb") : nullptr;
    if (list.file != nullptr) return true;
    range_release(list.buffer);
    list.buffer = nullptr;
    list.write_error = true;
    return false;
}

void range_write_prime(void* user, u64 offset) {
    RangeListFile& list = *static_cast<RangeListFile*>(user);
    if (list.write_error) return;  // the count stops at its next segment; nothing more is written
    char line[LIST_LINE_CHARS];
    const int n = range_list_line(list.job->from, offset, line, LIST_LINE_CHARS);
    if (list.fill + static_cast<std::size_t>(n) > LIST_BUFFER_BYTES && !flush(list)) {
        list.write_error = true;
        list.job->cancel.store(1);
        return;
    }
    std::memcpy(list.buffer + list.fill, line, static_cast<std::size_t>(n));
    list.fill += static_cast<std::size_t>(n);
    list.written.store(list.written.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    list.last_offset.store(offset, std::memory_order_relaxed);
    range_post_progress(*list.job);
}

ListOutcome range_list_close(RangeListFile& list) {
    ListOutcome outcome = ListOutcome::failed;
    if (list.file != nullptr) {
        if (!list.write_error && !flush(list)) list.write_error = true;
        // A count that failed for want of memory saves nothing either.
        if (list.write_error || list.job->failure != RangeFailure::none) {
            abort(list.file);
        } else if (commit(list.file) == 0) {
            outcome = list.job->success ? ListOutcome::saved : ListOutcome::stopped;
        } else {
            list.write_error = true;
        }
    }
    list.file = nullptr;
    range_release(list.buffer);
    list.buffer = nullptr;
    return outcome;
}
