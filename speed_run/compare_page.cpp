// The Compare All page, item by item from the language tables.
#include "speed_run/compare_page.h"

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

// Builds the Compare All result page, both while a job runs (running_method at or above 0) and
// after it ends (-1). compare_figures is computed once and shared by the banner, every method row
// and the summary, so bars, speed-ups and the highlight agree. The page has a title, a subtitle
// and a banner, then a results card with one row per method slot. After the job ends it adds a
// summary when a fastest method exists, then always the settings card, and a warning when the job
// was cancelled.
std::string grouped(u128 value) {
    char out[64];
    const int length = format_u128_grouped(value, out, static_cast<int>(sizeof out));
    return std::string(out, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::u16string name_of(int method) {
    return format_text(u"%hs", {method_short_name(method)});
}

void add_field(ResultPage& page, const char16_t* label, const std::u16string& value) {
    page.add(PageKind::field, TONE_NONE, label, value.c_str());
}

// A running method takes precedence over results; a finished job in which nothing ran gets no
// banner.
void add_banner(ResultPage& page, const CompareFigures& f, int running_method) {
    if (running_method >= 0) {
        page.add(PageKind::banner, TONE_INFO,
                 format_text(text(TEXT_SPEED_RUNNING_BANNER), {method_page_name(running_method)}).c_str());
    } else if (f.ran > 0 && f.failed == 0) {
        page.add(PageKind::banner, TONE_GOOD, format_text(text(TEXT_COMPARE_ALL_PASSED), {f.passed}).c_str());
    } else if (f.failed > 0) {
        page.add(PageKind::banner, TONE_BAD,
                 format_text(text(TEXT_COMPARE_SOME_FAILED),
                             {f.failed, f.failed == 1 ? u"" : text(TEXT_PLURAL_ENDING)})
                     .c_str());
    }
}

// Ran and running rows return early and keep TONE_NONE; every other state breaks out to the muted
// tone at the end.
void add_row(ResultPage& page, const SpeedRun& run, const CompareFigures& f, int m, int running_method) {
    const SpeedTestJob& job = run.job;
    const CompareRow state = compare_row(run, m, running_method);
    const std::u16string name = name_of(m);
    PageItem& row = page.add(PageKind::bar_row, TONE_NONE, name.c_str());
    switch (state) {
        case CompareRow::ran: {
            // The bar is the quickest time of any method, the sieve included, over this method's
            // time: 2 s best and 8 s here gives 0.25.
            row.bar = f.smallest_seconds / job.seconds[m];
            set_field(row.time, format_text(text(TEXT_SECONDS_FIGURE), {job.seconds[m]}).c_str());
            // The speed-up is the baseline time over this time, so a 12 s baseline and 3 s here
            // shows 4. It fills the threads column and is - when the baseline did not run.
            const std::u16string speed_up =
                f.baseline_seconds > 0
                    ? format_text(text(TEXT_SPEED_UP_FIGURE), {f.baseline_seconds / job.seconds[m]})
                    : u"-";
            set_field(row.threads, speed_up.c_str());
            set_field(row.check, text(job.passed[m] != 0 ? TEXT_PASSED : TEXT_FAILED));
            // The highlight appears only after the job has ended.
            row.highlight = running_method < 0 && m == f.fastest ? 1 : 0;
            return;
        }
        case CompareRow::running:
            set_field(row.text, text(TEXT_COMPARE_RUNNING));
            set_field(row.check, text(TEXT_COMPARE_CHECK_RUNNING));
            return;
        case CompareRow::unavailable:
            // Only METHOD_GRAPHICS gets the no-card wording; any other absent method is reported
            // as not on this CPU.
            set_field(row.text, text(m == METHOD_GRAPHICS ? TEXT_COMPARE_NO_CARD : TEXT_COMPARE_NOT_ON_CPU));
            break;
        case CompareRow::skipped:
            set_field(row.text, text(TEXT_COMPARE_SKIPPED));
            break;
        case CompareRow::waiting:
            set_field(row.text, text(TEXT_COMPARE_WAITING));
            break;
        case CompareRow::not_run:
            set_field(row.text, text(TEXT_COMPARE_NOT_RUN));
            break;
    }
    row.tone = TONE_MUTED;
}

// Called only when f.fastest is at least 0, so m indexes a method that ran.
void add_summary(ResultPage& page, const SpeedRun& run, const CompareFigures& f) {
    const SpeedTestJob& job = run.job;
    const int m = f.fastest;
    const std::u16string fastest_name = name_of(m);
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_SUMMARY_TITLE));
    const std::u16string baseline_name =
        f.baseline == METHOD_BASIC ? std::u16string(text(TEXT_COMPARE_BASELINE_NAME)) : name_of(f.baseline);
    add_field(page, text(TEXT_COMPARE_FASTEST_CAPTION),
              f.baseline_seconds > 0
                  ? format_text(text(TEXT_COMPARE_FASTEST_SUMMARY),
                                {fastest_name, f.baseline_seconds / job.seconds[m], baseline_name})
                  : fastest_name);
    // An r below 1 is shown inverted with the slower wording: a 2 s fastest method against a 4 s
    // sieve gives r = 0.5, shown as 2. A 6 s method against a 3 s sieve gives 2 with the faster
    // wording.
    if (job.ran[METHOD_SIEVE] != 0 && job.seconds[METHOD_SIEVE] > 0) {
        const double r = job.seconds[m] / job.seconds[METHOD_SIEVE];
        add_field(page, text(TEXT_COMPARE_SIEVE_CAPTION),
                  format_text(text(TEXT_COMPARE_SIEVE_SUMMARY),
                              {r < 1 ? 1 / r : r, text(r < 1 ? TEXT_COMPARE_SLOWER : TEXT_COMPARE_FASTER)}));
    }
    const KnownAnswer& known = known_answer(job.size);
    // The nth prime found and the sum come from the fastest method's results.
    add_field(page, format_text(text(TEXT_SPEED_NTH_PRIME), {grouped(known.target)}).c_str(),
              format_text(u"%hs", {grouped(job.last[m]).c_str()}));
    add_field(page, text(TEXT_SPEED_SUM_OF_PRIMES), format_text(u"%hs", {grouped(job.sum[m]).c_str()}));
    page.add(PageKind::card_end, TONE_NONE);
}

}  // namespace

void add_speed_settings_card(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context) {
    const KnownAnswer& known = known_answer(job.size);
    const LocalDateTime& t = job.started;
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_SPEED_SETTINGS_TITLE));
    add_field(page, text(TEXT_SPEED_SETTINGS_PRIMES_TO_FIND),
              format_text(text(TEXT_SPEED_SETTINGS_FIRST_N), {grouped(known.target)}));
    add_field(page, text(TEXT_METHOD_CAPTION), speed_method_setting(job));
    add_field(page, text(TEXT_SPEED_SETTINGS_THREADS),
              format_text(text(TEXT_SPEED_THREADS_OF_CORES),
                          {thread_description(job.threads), logical_thread_count(), core_count()}));
    // On this card the graphics-card row always shows the off text.
    add_field(page, text(TEXT_SPEED_GRAPHICS_CARD_CAPTION), text(TEXT_SPEED_SETTINGS_CARD_OFF));
    add_field(page, text(TEXT_SPEED_SETTINGS_ARITHMETIC), speed_arithmetic_setting(known.last));
    add_field(page, text(TEXT_CERTAINTY_CAPTION),
              format_text(text(TEXT_SPEED_SETTINGS_CERTAINTY_VALUE),
                          {text(context.maximum_certainty ? TEXT_SPEED_SETTINGS_MAXIMUM
                                                          : TEXT_SPEED_SETTINGS_STANDARD)}));
    add_field(page, text(TEXT_SPEED_SETTINGS_PROGRAM),
              format_text(text(TEXT_SPEED_SETTINGS_PROGRAM_VALUE),
                          {context.program, context.version, static_cast<unsigned>(t.year),
                           static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
                           static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                           static_cast<unsigned>(t.second)}));
    page.add(PageKind::card_end, TONE_NONE);
}

void build_compare_page(ResultPage& page, const SpeedRun& run, int running_method,
                        const SpeedTextContext& context) {
    const SpeedTestJob& job = run.job;
    // The figures are taken from run before page.clear and are not recomputed for each row.
    const CompareFigures f = compare_figures(run);
    page.clear();
    page.add(PageKind::title, TONE_NONE,
             format_text(text(TEXT_COMPARE_PAGE_TITLE), {grouped(known_answer(job.size).target)}).c_str());
    page.add(PageKind::subtitle, TONE_NONE,
             format_text(u"%ls  ·  %ls  ·  %ls",
                         {cpu_name_text(), cpu_feature_text(), thread_description(job.threads)})
                 .c_str());
    add_banner(page, f, running_method);
    page.add(PageKind::card_start, TONE_NONE, text(TEXT_COMPARE_RESULTS_TITLE));
    page.add(PageKind::bar_header, TONE_NONE);
    // Every method slot gets a row whatever its state, so the table keeps the same shape while the
    // job runs.
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) add_row(page, run, f, m, running_method);
    page.add(PageKind::card_end, TONE_NONE);
    if (running_method < 0 && f.fastest >= 0) add_summary(page, run, f);
    add_speed_settings_card(page, job, context);
    // The cancelled note shows only once the job has ended.
    if (running_method < 0 && job.cancelled != 0)
        page.add(PageKind::toned_note, TONE_WARNING, text(TEXT_COMPARE_CANCELLED));
}
