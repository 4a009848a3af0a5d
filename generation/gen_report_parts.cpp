// Number texts and shared facts of the generation report, and the texts of
// a generation that is running or ended without a result.
#include "generation/gen_report_parts.h"

#include <vector>

#include "core/number_format.h"
#include "generation/gen_report.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

// The security wording of a size: the first below 1,024 bits, the next from
// each bound on.
constexpr int SECURITY_BOUNDS[] = {1024, 2048, 3072, 4096};
constexpr int SECURITY_WORDINGS[] = {TEXT_SECURITY_INSECURE, TEXT_SECURITY_DEPRECATED,
                                     TEXT_SECURITY_TODAYS_MINIMUM, TEXT_SECURITY_128_BIT,
                                     TEXT_SECURITY_BEYOND_128_BIT};

std::u16string widen(const char* s, int length) {
    return std::u16string(s, s + length);
}

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

const char16_t* kind_word(int kind) {
    switch (kind) {
        case GEN_RSA:
            return text(TEXT_GENERATE_KIND_RSA);
        case GEN_SAFE:
            return text(TEXT_GENERATE_KIND_SAFE);
        case GEN_PROVEN:
            return text(TEXT_GENERATE_KIND_PROVEN);
        default:
            return text(TEXT_PRIME_WORD);
    }
}

}  // namespace

void append_report(std::u16string& out, const std::u16string& add, std::size_t capacity) {
    if (out.size() >= capacity) return;
    std::size_t room = capacity - out.size();
    if (add.size() <= room) {
        out += add;
        return;
    }
    if (room > 0 && is_high_surrogate(add[room - 1])) --room;
    out.append(add, 0, room);
}

std::u16string ascii_text(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string grouped_count(u64 count) {
    char buf[U128_GROUPED_MAX + 1];
    return widen(buf, format_u128_grouped(count, buf, sizeof buf));
}

std::u16string grouped_decimal(const BigNum& n) {
    char buf[DECIMAL_DIGITS_MAX + DECIMAL_DIGITS_MAX / 3 + 2];
    return widen(buf, format_decimal_grouped(n, buf, sizeof buf));
}

int decimal_digits_of(const BigNum& n) {
    char buf[DECIMAL_DIGITS_MAX + 1];
    return format_digits(n, 10, buf, sizeof buf);
}

std::u16string hex_blocks(const BigNum& n, int block, int per_line) {
    char digits[MAX_BITS / 4 + 2];
    const int count = format_digits(n, 16, digits, sizeof digits);
    std::vector<char> out(
        static_cast<std::size_t>(layout_blocks_capacity(count, block, per_line, LineEnd::crlf)));
    return widen(out.data(), layout_blocks(digits, count, block, per_line, LineEnd::crlf, out.data(),
                                           static_cast<int>(out.size())));
}

std::u16string decimal_blocks(const BigNum& n) {
    char buf[2048];  // 1,253 digits in blocks of seven characters with line ends
    return widen(buf, digit_blocks_text(n, buf, sizeof buf));
}

bool gen_generator_two(const GenerationJob& job) {
    return bn_mod_small(job.first, 8) == 7;
}

const char16_t* gen_security_wording(int bits) {
    int level = 0;
    for (int bound : SECURITY_BOUNDS)
        if (bits >= bound) ++level;
    return text(SECURITY_WORDINGS[level]);
}

std::u16string gen_started_text(const GenerationJob& job) {
    return format_text(text(TEXT_GENERATION_STARTED), {job.bits, kind_word(job.kind), job.threads,
                                                       job.threads == 1 ? u"" : text(TEXT_PLURAL_ENDING)});
}

std::u16string gen_progress_text(const GenerationJob& job) {
    return format_text(text(TEXT_GENERATION_PROGRESS),
                       {job.bits, kind_word(job.kind), grouped_count(job.candidates.load())});
}

std::u16string gen_unfinished_text(const GenerationJob& job) {
    if (job.random_failed.load() != 0) return text(TEXT_GENERATION_RANDOM_SOURCE_FAILED);
    if (job.certificate_failed != 0) return text(TEXT_GENERATION_CERTIFICATE_FAILED);
    return text(TEXT_GENERATION_CANCELLED);
}
