// The result page of a range count: the title, chips for the count, the
// twin pairs, the largest gap and the time, a summary card, and the first
// 2,000 primes in columns. Long numbers are named A (From) and B (To).
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "range_run/range_report.h"
#include "range_run/range_report_parts.h"

namespace {

constexpr std::size_t SHORT_FORM_CHARS = 41;    // grouped From and To both shorter: written out
constexpr std::size_t GAP_PRIME_CHARS = 59;     // a longer prime before the gap is given as A + offset
constexpr std::size_t FIRST_PRIME_CHARS = 199;  // a longer first prime leaves the First and Last fields out
constexpr int PAGE_PRIMES_MAX = 2000;
constexpr std::size_t COLUMN_PADDING = 3;
constexpr std::size_t LIST_ITEM_CHARS = 96063;

struct PageFacts {
    const RangeJob& job;
    const RangeTally& t;
    std::u16string from, to;  // grouped
    bool short_form;
};

const char16_t* plural(u64 count) {
    return count == 1 ? u"" : text(TEXT_PLURAL_ENDING);
}

void add_title_and_chips(ResultPage& page, const PageFacts& f) {
    const std::u16string title = f.short_form ? format_text(text(TEXT_RANGE_PAGE_TITLE), {f.from, f.to})
                                              : format_text(text(TEXT_RANGE_PAGE_TITLE_LONG),
                                                            {range_grouped(f.job.context.width + 1),
                                                             static_cast<int>(range_digit_count(f.job.to))});
    page.add(PageKind::title, TONE_NONE, title.c_str());
    page.add_chip(TONE_GOOD, text(TEXT_RANGE_PAGE_PRIMES_CHIP),
                  {range_grouped(f.t.count), plural(f.t.count)});
    page.add_chip(TONE_NONE, text(TEXT_RANGE_PAGE_TWINS_CHIP), {range_grouped(f.t.twins), plural(f.t.twins)});
    if (f.t.gap != 0) page.add_chip(TONE_NONE, text(TEXT_RANGE_PAGE_GAP_CHIP), {range_grouped(f.t.gap)});
    page.add_chip(TONE_NONE, text(TEXT_RANGE_PAGE_DETAIL_CHIP), {f.job.threads, f.job.seconds});
}

void add_field(ResultPage& page, int tone, int label, const std::u16string& value) {
    page.add(PageKind::field, tone, text(label), value.c_str());
}

void add_gap_field(ResultPage& page, const PageFacts& f) {
    const std::u16string before = range_grouped(range_value(f.job, f.t.gap_start));
    const std::u16string gap = range_grouped(f.t.gap);
    if (before.size() > GAP_PRIME_CHARS)
        add_field(page, TONE_NONE, TEXT_RANGE_PAGE_LARGEST_GAP,
                  format_text(text(TEXT_RANGE_PAGE_FROM_A), {gap, f.t.gap_start}));
    else
        add_field(page, TONE_NONE, TEXT_RANGE_PAGE_LARGEST_GAP,
                  format_text(text(TEXT_RANGE_PAGE_GAP_VALUE), {gap, before}));
}

void add_summary(ResultPage& page, const PageFacts& f) {
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_SUMMARY_TITLE));
    const std::u16string numbers = range_grouped(f.job.context.width + 1);
    add_field(page, TONE_NONE, TEXT_RANGE_PAGE_RANGE,
              f.short_form ? format_text(text(TEXT_RANGE_PAGE_RANGE_VALUE), {numbers, f.from, f.to})
                           : format_text(text(TEXT_RANGE_PAGE_RANGE_VALUE), {numbers, u"A", u"B"}));
    add_field(page, TONE_GOOD, TEXT_RANGE_PAGE_PRIMES, range_grouped(f.t.count));
    add_field(page, TONE_NONE, TEXT_RANGE_PAGE_TWINS,
              format_text(text(TEXT_RANGE_PAGE_TWINS_VALUE), {range_grouped(f.t.twins)}));
    if (f.t.gap != 0) add_gap_field(page, f);
    if (f.t.count > 0) {
        const std::u16string first = range_grouped(range_value(f.job, f.t.first));
        if (first.size() <= FIRST_PRIME_CHARS) {
            add_field(page, TONE_NONE, TEXT_RANGE_PAGE_FIRST_PRIME, first);
            add_field(page, TONE_NONE, TEXT_RANGE_PAGE_LAST_PRIME,
                      range_grouped(range_value(f.job, f.t.last)));
        }
    }
    add_field(page, TONE_NONE, TEXT_RANGE_PAGE_EXPECTED,
              format_text(text(TEXT_RANGE_PAGE_EXPECTED_VALUE), {range_grouped(range_estimate(f.job))}));
    add_field(page, TONE_NONE, TEXT_METHOD_CAPTION, range_method_text(f.job));
    page.add(PageKind::card_end, TONE_NONE);
}

// The first k primes, each padded to the width of the k-th plus 3 blanks.
std::u16string prime_columns(const RangeJob& job, int k) {
    const std::size_t column =
        range_grouped(range_value(job, job.totals.list[k - 1])).size() + COLUMN_PADDING;
    std::u16string out;
    for (int i = 0; i < k; ++i) {
        if (out.size() + column > LIST_ITEM_CHARS) break;
        std::u16string cell = range_grouped(range_value(job, job.totals.list[i]));
        cell.resize(column, u' ');
        out += cell;
    }
    return out;
}

void add_primes(ResultPage& page, const PageFacts& f) {
    if (f.t.listed == 0) return;
    const int k = f.t.listed < PAGE_PRIMES_MAX ? f.t.listed : PAGE_PRIMES_MAX;
    const bool cut = static_cast<u64>(k) < f.t.count;
    if (cut)
        page.add(PageKind::heading, TONE_NONE,
                 format_text(text(TEXT_RANGE_PAGE_LIST_CUT_HEADING), {k}).c_str());
    else
        page.add(PageKind::heading, TONE_NONE, text(TEXT_RANGE_PAGE_LIST_HEADING));
    page.add(PageKind::monospace, TONE_NONE).long_text = prime_columns(f.job, k);
    if (cut) page.add(PageKind::toned_note, TONE_NONE, text(TEXT_RANGE_PAGE_LIST_CUT_NOTE));
}

}  // namespace

std::u16string range_result_page(ResultPage& page, const RangeRun& run) {
    const RangeJob& job = run.job;
    PageFacts f{job, job.totals, range_grouped(job.from), range_grouped(job.to), false};
    f.short_form = f.from.size() < SHORT_FORM_CHARS && f.to.size() < SHORT_FORM_CHARS;
    page.clear();
    add_title_and_chips(page, f);
    add_summary(page, f);
    add_primes(page, f);
    const std::u16string plain = range_result_text(run);
    page.show(plain.c_str(), false);
    return plain;
}
