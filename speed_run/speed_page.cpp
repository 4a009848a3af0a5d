// The single-run page, item by item from the language tables; the method
// names stay in English (as on every speed-test page and in the history).
#include "speed_run/speed_page.h"

#include <cmath>

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "speed_run/compare_page.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

// Builds the single-run speed-test pages for job.shown_method. The running page has the heading, a
// running banner, a note and the settings card. The final page adds a pass or fail banner, four
// figure tiles, a result card, a method card, the shared settings card and a closing note. Both
// start with page.clear, so each call rebuilds the page from scratch.
constexpr u64 TWO_TO_31 = u64{1} << 31;

std::u16string grouped(u128 value) {
    char out[64];
    const int length = format_u128_grouped(value, out, static_cast<int>(sizeof out));
    // Empty when format_u128_grouped gives a non-positive length; the narrow digits are widened
    // through %hs.
    return format_text(u"%hs", {std::string(out, length > 0 ? static_cast<std::size_t>(length) : 0)});
}

u64 per_second(u64 amount, double seconds) {
    // Rounded to the nearest whole number: 1,000,000 in 2.5 s gives 400,000. Gives 0 when the time
    // is not positive.
    return seconds > 0 ? static_cast<u64>(std::llround(static_cast<double>(amount) / seconds)) : 0;
}

void add_field(ResultPage& page, const std::u16string& label, const std::u16string& value) {
    page.add(PageKind::field, TONE_NONE, label.c_str(), value.c_str());
}

void add_tile(ResultPage& page, int tone, int caption, const std::u16string& value) {
    page.add(PageKind::tile, tone, text(caption), value.c_str());
}

// Title and subtitle: the processor, its features and the threads (or the
// graphics card, for a run on it).
void add_heading(ResultPage& page, const SpeedTestJob& job) {
    page.add(PageKind::title, TONE_NONE,
             format_text(text(TEXT_SPEED_PAGE_TITLE), {grouped(known_answer(job.size).target)}).c_str());
    // A graphics-card run shows the card subtitle in place of the thread description.
    const std::u16string who = job.shown_method == METHOD_GRAPHICS
                                   ? std::u16string(text(TEXT_SPEED_PAGE_CARD_SUBTITLE))
                                   : thread_description(job.threads);
    page.add(PageKind::subtitle, TONE_NONE,
             format_text(u"%ls  ·  %ls  ·  %ls", {cpu_name_text(), cpu_feature_text(), who}).c_str());
}

void add_figures(ResultPage& page, const SpeedTestJob& job) {
    const int m = job.shown_method;
    const double seconds = job.seconds[m];
    add_tile(page, TONE_INFO, TEXT_SPEED_ELAPSED_CAPTION, format_text(text(TEXT_SECONDS_FIGURE), {seconds}));
    // Primes per second uses the count of primes found; numbers per second uses the last number
    // reached.
    add_tile(page, TONE_NONE, TEXT_SPEED_PRIMES_PER_SECOND, grouped(per_second(job.count[m], seconds)));
    add_tile(page, TONE_NONE, TEXT_SPEED_NUMBERS_PER_SECOND, grouped(per_second(job.last[m], seconds)));
    // The sieve shows fixed text instead of a count of tested candidates.
    add_tile(page, TONE_NONE, TEXT_SPEED_CANDIDATES_TESTED,
             m == METHOD_SIEVE ? std::u16string(text(TEXT_SPEED_CANDIDATES_SIEVE)) : grouped(job.tested[m]));
}

void add_result_card(ResultPage& page, const SpeedTestJob& job) {
    const int m = job.shown_method;
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_SPEED_RESULT_TITLE));
    add_field(page, format_text(text(TEXT_SPEED_NTH_PRIME), {grouped(known_answer(job.size).target)}),
              grouped(job.last[m]));
    add_field(page, text(TEXT_SPEED_SUM_OF_PRIMES), grouped(job.sum[m]));
    page.add(PageKind::card_end, TONE_NONE);
}

// The graphics-card run has no card to describe in this version: its row
// would name the card here instead of the threads.
void add_method_card(ResultPage& page, const SpeedTestJob& job) {
    const int m = job.shown_method;
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_METHOD_CAPTION));
    add_field(page, text(TEXT_METHOD_CAPTION), format_text(u"%hs", {method_page_name(m)}));
    // The above-2^31 row appears only when known_answer(job.size).last is at least TWO_TO_31.
    if (known_answer(job.size).last >= TWO_TO_31)
        add_field(page, text(TEXT_SPEED_ABOVE_2_31), format_text(u"%hs", {method_64bit_description(m)}));
    add_field(page, text(TEXT_SPEED_THREADS_USED),
              format_text(text(TEXT_SPEED_THREADS_OF_CORES),
                          {thread_description(job.threads), logical_thread_count(), core_count()}));
    add_field(page, text(TEXT_SPEED_CPU_CAPTION),
              format_text(u"%ls (%ls)", {cpu_name_text(), cpu_feature_text()}));
    page.add(PageKind::card_end, TONE_NONE);
}

}  // namespace

void build_speed_running_page(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context) {
    page.clear();
    add_heading(page, job);
    page.add(PageKind::banner, TONE_INFO,
             format_text(text(TEXT_SPEED_RUNNING_BANNER), {method_page_name(job.shown_method)}).c_str());
    page.add(PageKind::toned_note, TONE_INFO, text(TEXT_SPEED_RUNNING_NOTE));
    add_speed_settings_card(page, job, context);
}

void build_speed_final_page(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context) {
    const int m = job.shown_method;
    // A method that did not run counts as failed, so the banner turns bad.
    const bool passed = job.ran[m] != 0 && job.passed[m] != 0;
    page.clear();
    add_heading(page, job);
    page.add(PageKind::banner, passed ? TONE_GOOD : TONE_BAD,
             text(passed ? TEXT_SPEED_PASSED_BANNER : TEXT_SPEED_FAILED_BANNER));
    add_figures(page, job);
    add_result_card(page, job);
    add_method_card(page, job);
    add_speed_settings_card(page, job, context);
    // The sieve gets a muted note, and every other method gets the Compare tip.
    page.add(PageKind::toned_note, m == METHOD_SIEVE ? TONE_MUTED : TONE_INFO,
             text(m == METHOD_SIEVE ? TEXT_SPEED_SIEVE_NOTE : TEXT_SPEED_COMPARE_TIP));
}
