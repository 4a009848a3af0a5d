// The result page of a generation: the title, chips for certainty, the
// kind's properties, search effort, the random source and the security
// level, the base tabs, a number card for each number, and for a proven
// prime the certificate card with one line per step.
#include "generate/generator.h"
#include "generation/gen_report.h"
#include "generation/gen_report_parts.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

constexpr int SECURE_BITS = 2048;  // below: the security chip warns

void title(ResultPage& page, const GenerationJob& job) {
    const int bits = bn_bit_length(job.first);
    switch (job.kind) {
        case GEN_RSA:
            page.add(PageKind::title, TONE_NONE,
                     format_text(text(TEXT_GENERATE_PAGE_RSA_TITLE), {job.bits}).c_str());
            break;
        case GEN_SAFE:
            page.add(PageKind::title, TONE_NONE,
                     format_text(text(TEXT_GENERATE_PAGE_SAFE_TITLE), {bits}).c_str());
            break;
        case GEN_PROVEN:
            page.add(PageKind::title, TONE_NONE,
                     format_text(text(TEXT_GENERATE_PAGE_PROVEN_TITLE), {bits}).c_str());
            break;
        default:
            page.add(PageKind::title, TONE_NONE,
                     format_text(text(TEXT_GENERATE_PAGE_RANDOM_TITLE), {bits}).c_str());
            break;
    }
}

void certainty_chip(ResultPage& page, const GenerationJob& job) {
    if (job.exact != 0) {
        const bool pair = job.kind == GEN_RSA || job.kind == GEN_SAFE;
        page.add_chip(TONE_GOOD, text(TEXT_GENERATE_PAGE_EXACT_CHIP),
                      {text(pair ? TEXT_GENERATE_PAGE_P_AND_Q : TEXT_GENERATE_PAGE_PRIME)});
    } else if (job.kind == GEN_PROVEN) {
        page.add_chip(TONE_GOOD, text(TEXT_GENERATE_PAGE_CERTIFICATE_CHIP), {job.certificate.steps - 1});
    } else {
        const int what = job.kind == GEN_RSA    ? TEXT_GENERATE_PAGE_P_AND_Q_PRIME
                         : job.kind == GEN_SAFE ? TEXT_GENERATE_PAGE_Q_PRIME_P_PROVEN
                                                : TEXT_GENERATE_PAGE_PRIME;
        page.add_chip(TONE_GOOD, text(TEXT_GENERATE_PAGE_PROBABLE_CHIP),
                      {text(what), static_cast<long>(job.rounds)});
    }
}

void kind_chips(ResultPage& page, const GenerationJob& job) {
    if (job.kind == GEN_SAFE) {
        page.add_chip(TONE_NONE, u"p = 2q + 1");
        page.add_chip(TONE_NONE, text(gen_generator_two(job) ? TEXT_GENERATE_PAGE_GENERATOR_2
                                                             : TEXT_GENERATE_PAGE_GENERATOR_4));
    } else if (job.kind == GEN_RSA && job.exact != 0) {
        if (job.valid_e_count == 0) {
            page.add_chip(TONE_WARNING, text(TEXT_GENERATE_PAGE_NO_SMALL_E));
            return;
        }
        std::u16string list;
        for (int i = 0; i < job.valid_e_count; ++i)
            list += (i > 0 ? u", " : u"") + ascii_text(std::to_string(job.valid_e[i]));
        page.add_chip(TONE_NONE, text(TEXT_GENERATE_PAGE_VALID_E), {list});
    } else if (job.kind == GEN_RSA) {
        page.add_chip(TONE_NONE, text(TEXT_GENERATE_PAGE_E_65537_VALID));
        page.add_chip(TONE_NONE, u"|p - q| > 2^%d", {rsa_distance_exponent(job.bits)});
    }
}

void effort_chips(ResultPage& page, const GenerationJob& job) {
    const std::u16string tried = grouped_count(job.candidates.load());
    if (job.exact != 0)
        page.add_chip(TONE_NONE, text(TEXT_GENERATE_PAGE_DETAIL_TRIED), {tried, job.seconds * 1000.0});
    else
        page.add_chip(TONE_NONE, text(TEXT_GENERATE_PAGE_DETAIL_CANDIDATES),
                      {tried, job.threads, job.seconds});
    page.add_chip(TONE_NONE, text(TEXT_GENERATE_PAGE_CNG_RANDOM));
    page.add_chip(job.bits < SECURE_BITS ? TONE_WARNING : TONE_NONE, text(TEXT_GENERATE_PAGE_SECURITY),
                  {job.bits, gen_security_wording(job.bits)});
}

void card(ResultPage& page, int slot, const BigNum& n, const char16_t* label, const char16_t* caption) {
    page.set_number(slot, n);
    page.add(PageKind::number_card, TONE_NONE, label, caption).index = slot;
}

void number_cards(ResultPage& page, const GenerationJob& job) {
    switch (job.kind) {
        case GEN_RSA:
            card(page, 0, job.first, u"p", text(TEXT_GENERATE_PAGE_FIRST_PRIME));
            card(page, 1, job.second, u"q", text(TEXT_GENERATE_PAGE_SECOND_PRIME));
            card(page, 2, job.product, u"n = p × q", text(TEXT_GENERATE_PAGE_RSA_MODULUS));
            break;
        case GEN_SAFE:
            card(page, 0, job.first, u"p", text(TEXT_GENERATE_KIND_SAFE));
            card(page, 1, job.second, u"q = (p − 1) / 2", text(TEXT_GENERATE_PAGE_SOPHIE_GERMAIN_PRIME));
            break;
        case GEN_PROVEN:
            card(page, 0, job.first, text(TEXT_GENERATE_PAGE_PRIME), text(TEXT_GENERATE_KIND_PROVEN));
            break;
        default:
            card(page, 0, job.first, text(TEXT_GENERATE_PAGE_PRIME), nullptr);
            break;
    }
}

void certificate_card(ResultPage& page, const Certificate& c) {
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_GENERATE_PAGE_CERTIFICATE_HEADING));
    for (int i = 0; i < c.steps; ++i) {
        const std::u16string caption =
            i == 0 ? format_text(text(TEXT_GENERATE_PAGE_CERTIFICATE_P), {c.sizes[0]})
                   : format_text(text(TEXT_GENERATE_PAGE_CERTIFICATE_Q), {i, c.sizes[i]});
        const std::u16string value =
            c.bases[i] == 0
                ? std::u16string(text(TEXT_GENERATE_PAGE_CERTIFICATE_EXACT))
                : format_text(text(TEXT_GENERATE_PAGE_CERTIFICATE_STEP), {i + 1, i + 1, i + 1, c.bases[i]});
        page.add(PageKind::field, TONE_NONE, caption.c_str(), value.c_str());
    }
    page.add(PageKind::card_end, TONE_NONE);
    page.add(PageKind::toned_note, TONE_NONE, text(TEXT_GENERATE_PAGE_CERTIFICATE_NOTE));
}

}  // namespace

void gen_fill_page(ResultPage& page, const GenerationJob& job) {
    page.clear();
    title(page, job);
    certainty_chip(page, job);
    kind_chips(page, job);
    effort_chips(page, job);
    page.add(PageKind::base_tabs, TONE_NONE);
    number_cards(page, job);
    if (job.kind == GEN_PROVEN && job.certificate.steps >= 2) certificate_card(page, job.certificate);
    page.add(PageKind::toned_note, TONE_NONE, text(TEXT_GENERATE_PAGE_PRODUCTION_NOTE));
}

std::u16string gen_report_page(ResultPage& page, const GenerationJob& job, bool keep_scroll) {
    const std::u16string plain = gen_report_text(job);
    gen_fill_page(page, job);
    page.show(plain.c_str(), keep_scroll);
    return plain;
}
