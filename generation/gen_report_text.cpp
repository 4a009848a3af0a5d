// The plain-text report of a generation, line by line as the Generate screen
// copies it: a header for the kind, the certainty, the random source, the
// search effort, a note, each number in hex and decimal blocks, and for a
// proven prime the certificate chain until the report nears 36,000
// characters. The buffer stops at 40,000 characters.
#include <string>

#include "core/number_format.h"
#include "generate/generator.h"
#include "generation/gen_report.h"
#include "generation/gen_report_parts.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

constexpr std::size_t REPORT_CHARS = 40000;
constexpr std::size_t CERTIFICATE_LISTING_CHARS = 36000;
constexpr int HEX_BLOCK = 8, HEX_BLOCKS_PER_LINE = 8;

struct Report {
    std::u16string text;
    void add(const std::u16string& s) { append_report(text, s, REPORT_CHARS); }
    void add(const char16_t* s) { add(std::u16string(s)); }
};

std::u16string joined_exponents(const GenerationJob& job) {
    std::u16string list;
    for (int i = 0; i < job.valid_e_count; ++i) {
        if (i > 0) list += u", ";
        list += ascii_text(std::to_string(job.valid_e[i]));
    }
    return list;
}

void rsa_header(Report& r, const GenerationJob& job) {
    r.add(format_text(text(TEXT_GENERATE_PLAIN_RSA_TITLE), {job.bits}));
    r.add(format_text(text(TEXT_GENERATE_PLAIN_RSA_P_Q), {job.bits / 2}));
    r.add(format_text(text(TEXT_GENERATE_PLAIN_RSA_N), {bn_bit_length(job.product)}));
    if (job.exact != 0) {
        r.add(job.valid_e_count > 0 ? format_text(text(TEXT_GENERATE_PLAIN_VALID_E), {joined_exponents(job)})
                                    : std::u16string(text(TEXT_GENERATE_PLAIN_NO_SMALL_E)));
        r.add(text(TEXT_GENERATE_PLAIN_TOY_KEY));
    } else {
        r.add(text(TEXT_GENERATE_PLAIN_E_65537_VALID));
        r.add(format_text(text(TEXT_GENERATE_PLAIN_P_Q_DISTANCE), {rsa_distance_exponent(job.bits)}));
    }
    r.add(format_text(text(TEXT_GENERATE_PLAIN_RSA_SECURITY), {job.bits, gen_security_wording(job.bits)}));
}

void safe_header(Report& r, const GenerationJob& job) {
    r.add(format_text(text(TEXT_GENERATE_PLAIN_SAFE_TITLE), {bn_bit_length(job.first)}));
    r.add(text(TEXT_GENERATE_PLAIN_SAFE_Q));
    r.add(text(gen_generator_two(job) ? TEXT_GENERATE_PLAIN_GENERATOR_2 : TEXT_GENERATE_PLAIN_GENERATOR_4));
    if (job.exact == 0) r.add(text(TEXT_GENERATE_PLAIN_SAFE_PROOF));
    r.add(format_text(text(TEXT_GENERATE_PLAIN_DH_SECURITY), {job.bits, gen_security_wording(job.bits)}));
}

void prime_header(Report& r, const GenerationJob& job) {
    const bool proven = job.kind == GEN_PROVEN;
    r.add(format_text(text(proven ? TEXT_GENERATE_PLAIN_PROVEN_TITLE : TEXT_GENERATE_PLAIN_RANDOM_TITLE),
                      {bn_bit_length(job.first)}));
    r.add(format_text(text(TEXT_GENERATE_PLAIN_DIGITS), {decimal_digits_of(job.first)}));
    if (proven && job.certificate.steps >= 2)
        r.add(format_text(text(TEXT_GENERATE_PLAIN_PROOF), {job.certificate.steps - 1}));
}

void certainty_line(Report& r, const GenerationJob& job) {
    if (job.exact != 0) {
        r.add(text(TEXT_GENERATE_PLAIN_CERTAINTY_EXACT));
        return;
    }
    if (job.kind == GEN_PROVEN) {
        r.add(text(TEXT_GENERATE_PLAIN_CERTAINTY_PROVEN));
        return;
    }
    const char16_t* on = job.kind == GEN_RSA    ? text(TEXT_GENERATE_PLAIN_EACH_OF_P_AND_Q)
                         : job.kind == GEN_SAFE ? text(TEXT_GENERATE_PLAIN_ON_Q)
                                                : u"";
    r.add(format_text(text(TEXT_GENERATE_PLAIN_CERTAINTY_PROBABLE), {static_cast<long>(job.rounds), on}));
}

void search_line(Report& r, const GenerationJob& job) {
    const std::u16string tried = grouped_count(job.candidates.load());
    if (job.exact != 0)
        r.add(format_text(text(TEXT_GENERATE_PLAIN_SEARCH_TRIED), {tried, job.seconds * 1000.0}));
    else
        r.add(format_text(text(TEXT_GENERATE_PLAIN_SEARCH_CANDIDATES), {tried, job.threads, job.seconds}));
}

void number_sections(Report& r, const char16_t* name, const BigNum& n) {
    r.add(format_text(text(TEXT_GENERATE_PLAIN_HEX_HEADING), {name, bn_bit_length(n)}));
    r.add(hex_blocks(n, HEX_BLOCK, HEX_BLOCKS_PER_LINE));
    r.add(format_text(text(TEXT_GENERATE_PLAIN_DECIMAL_HEADING), {name, decimal_digits_of(n)}));
    r.add(decimal_blocks(n));
}

void numbers(Report& r, const GenerationJob& job) {
    switch (job.kind) {
        case GEN_RSA:
            number_sections(r, u"p", job.first);
            number_sections(r, u"q", job.second);
            number_sections(r, u"n = p x q", job.product);
            break;
        case GEN_SAFE:
            number_sections(r, text(TEXT_GENERATE_PLAIN_SAFE_PRIME_NAME), job.first);
            number_sections(r, u"q = (p-1)/2", job.second);
            break;
        default:
            number_sections(r, text(TEXT_PRIME_WORD), job.first);
            break;
    }
}

void certificate_listing(Report& r, const Certificate& c) {
    r.add(text(TEXT_GENERATE_PLAIN_CERTIFICATE_HEADING));
    r.add(text(TEXT_GENERATE_PLAIN_CERTIFICATE_EXPLAINED));
    for (int i = 0; i < c.steps && r.text.size() < CERTIFICATE_LISTING_CHARS; ++i) {
        r.add(format_text(u"\r\np_%d (%d bits) = %ls\r\n", {i, c.sizes[i], grouped_decimal(c.primes[i])}));
        if (c.bases[i] == 0)
            r.add(text(TEXT_GENERATE_PLAIN_PROVEN_BY_EXACT_TEST));
        else
            r.add(format_text(u"R_%d = %ls\r\na_%d = %d\r\n",
                              {i, grouped_decimal(c.multipliers[i]), i, c.bases[i]}));
    }
}

}  // namespace

std::u16string gen_report_text(const GenerationJob& job) {
    Report r;
    switch (job.kind) {
        case GEN_RSA:
            rsa_header(r, job);
            break;
        case GEN_SAFE:
            safe_header(r, job);
            break;
        default:
            prime_header(r, job);
            break;
    }
    certainty_line(r, job);
    r.add(text(TEXT_GENERATE_PLAIN_RANDOMNESS));
    search_line(r, job);
    r.add(text(TEXT_GENERATE_PLAIN_PRODUCTION_NOTE));
    numbers(r, job);
    if (job.kind == GEN_PROVEN && job.certificate.steps >= 2) certificate_listing(r, job.certificate);
    return r.text;
}
