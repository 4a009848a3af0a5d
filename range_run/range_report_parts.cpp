// Numbers and small pieces of the range report.
#include "range_run/range_report_parts.h"

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_ids.h"
#include "range_run/range_report.h"
#include "ranges/pnt_estimate.h"

namespace {

std::u16string widen(const char* s, int n) {
    return std::u16string(s, s + n);
}

}  // namespace

BigNum range_value(const RangeJob& job, u64 offset) {
    BigNum v = job.from;
    bn_add_small(v, offset);
    return v;
}

std::u16string range_grouped(const BigNum& n) {
    static thread_local char buf[DECIMAL_DIGITS_MAX + DECIMAL_DIGITS_MAX / 3 + 2];
    return widen(buf, format_decimal_grouped(n, buf, sizeof buf));
}

std::u16string range_grouped(u64 v) {
    char buf[U128_GROUPED_MAX + 1];
    return widen(buf, format_u128_grouped(v, buf, sizeof buf));
}

std::u16string range_digits(u64 v) {
    char buf[24];
    int n = 0;
    char reversed[24];
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i) buf[i] = reversed[n - 1 - i];
    return widen(buf, n);
}

const char16_t* range_method_text(const RangeJob& job) {
    if (job.context.exact_by_sieve != 0) return text(TEXT_RANGE_METHOD_SIEVE);
    return text(job.context.big != 0 ? TEXT_RANGE_METHOD_BAILLIE_PSW : TEXT_RANGE_METHOD_64_BIT);
}

u64 range_estimate(const RangeJob& job) {
    return pnt_estimate(job.from, job.to);
}

void append_within(std::u16string& out, const std::u16string& piece, std::size_t capacity) {
    if (out.size() >= capacity) return;
    std::size_t room = capacity - out.size();
    if (piece.size() <= room) {
        out += piece;
        return;
    }
    // Never between the halves of a surrogate pair.
    if (room > 0 && piece[room - 1] >= 0xD800 && piece[room - 1] <= 0xDBFF) --room;
    out.append(piece, 0, room);
}

int range_digit_count(const BigNum& n) {
    static thread_local char buf[DECIMAL_DIGITS_MAX + 1];
    return format_digits(n, 10, buf, sizeof buf);
}
