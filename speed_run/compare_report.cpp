// The Compare All figures and plain text, from the job of a Compare All run.
#include "speed_run/compare_report.h"

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

// Computes what the Compare All page and its plain text share, and writes that text. compare_row
// classifies one method slot with a fixed precedence. compare_figures makes a single pass over the
// slots for the baseline, the fastest non-sieve method, the smallest time and the pass and fail
// counts. compare_text lays out the header, the table and, once the job has ended, the summary
// lines, keeping each line only when it fits within TEXT_LIMIT units.
constexpr std::size_t TEXT_LIMIT = 4096;

std::string grouped(u128 value) {
    char out[64];
    const int length = format_u128_grouped(value, out, static_cast<int>(sizeof out));
    return std::string(out, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool in_list(const SpeedRun& run, int method) {
    for (int k = 0; k < run.list_count; ++k)
        if (run.list[k] == method) return true;
    return false;
}

void add_line(std::u16string& out, const std::u16string& line) {
    // A line is added whole or not at all, and a shorter later line can still fit: with 4,090
    // units used, a 10-unit line is dropped and a following 6-unit line is kept.
    if (out.size() + line.size() <= TEXT_LIMIT) out += line;
}

std::u16string speed_up(const CompareFigures& f, double seconds) {
    // Also gives - for a NaN time, since the negated comparisons are true for NaN.
    if (!(f.baseline_seconds > 0) || !(seconds > 0)) return u"-";
    return format_text(text(TEXT_SPEED_UP_FIGURE), {f.baseline_seconds / seconds});
}

std::u16string baseline_name(int baseline) {
    if (baseline == METHOD_BASIC) return text(TEXT_COMPARE_BASELINE_NAME);
    return format_text(u"%hs", {method_short_name(baseline)});
}

}  // namespace

CompareRow compare_row(const SpeedRun& run, int method, int running_method) {
    const SpeedTestJob& job = run.job;
    // The order sets the precedence: a method that ran counts as ran even when it is not in the
    // list, and skipped is reported before availability.
    if (job.ran[method] != 0) return CompareRow::ran;
    if (job.skipped[method] != 0) return CompareRow::skipped;
    if (!in_list(run, method)) return CompareRow::unavailable;
    if (running_method < 0) return CompareRow::not_run;
    return method == running_method ? CompareRow::running : CompareRow::waiting;
}

CompareFigures compare_figures(const SpeedRun& run) {
    const SpeedTestJob& job = run.job;
    CompareFigures f;
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) {
        // The baseline is the first listed, unskipped slot whether or not it ran; baseline_seconds
        // stays 0 when it did not run.
        if (f.baseline < 0 && job.skipped[m] == 0 && in_list(run, m)) {
            f.baseline = m;
            if (job.ran[m] != 0) f.baseline_seconds = job.seconds[m];
        }
        if (job.ran[m] == 0) continue;
        ++f.ran;
        ++(job.passed[m] != 0 ? f.passed : f.failed);
        const double s = job.seconds[m];
        // 0 marks that no time has been seen yet, and this minimum includes the sieve.
        if (f.smallest_seconds == 0 || s < f.smallest_seconds) f.smallest_seconds = s;
        // The strict < keeps the lower slot when times are equal.
        if (m != METHOD_SIEVE && (f.fastest < 0 || s < job.seconds[f.fastest])) f.fastest = m;
    }
    return f;
}

std::u16string compare_text(const SpeedRun& run, int running_method, const SpeedTextContext& context) {
    const SpeedTestJob& job = run.job;
    const KnownAnswer& known = known_answer(job.size);
    const CompareFigures f = compare_figures(run);
    std::u16string out;
    add_line(out, format_text(text(TEXT_COMPARE_PLAIN_HEADER),
                              {grouped(known.target), thread_description(job.threads)}));
    add_line(out, speed_settings_text(job, context));
    add_line(out, format_text(text(TEXT_COMPARE_PLAIN_CPU), {cpu_name_text(), cpu_feature_text()}));
    add_line(out, u"\r\n");
    // The name is padded to 34 units, the time is right-aligned in 10, the speed-up in 9, and the
    // check follows.
    const char16_t* row_format = u"  %-34ls %10ls %9ls  %ls\r\n";
    add_line(out, format_text(row_format, {text(TEXT_METHOD_CAPTION), text(TEXT_BAR_HEADING_TIME),
                                           text(TEXT_BAR_HEADING_SPEED_UP), text(TEXT_BAR_HEADING_CHECK)}));
    for (int m = 0; m < SPEED_METHOD_SLOTS; ++m) {
        const std::u16string name = format_text(u"%hs", {method_short_name(m)});
        const CompareRow row = compare_row(run, m, running_method);
        if (row == CompareRow::ran) {
            add_line(out, format_text(row_format, {name, format_text(u"%.3f s", {job.seconds[m]}),
                                                   speed_up(f, job.seconds[m]),
                                                   text(job.passed[m] != 0 ? TEXT_PASSED : TEXT_FAILED)}));
            continue;
        }
        std::u16string state;
        switch (row) {
            case CompareRow::unavailable:
                state = text(TEXT_COMPARE_PLAIN_NOT_ON_CPU);
                break;
            case CompareRow::skipped:
                state = text(TEXT_COMPARE_PLAIN_SKIPPED);
                break;
            case CompareRow::running:
                state = text(TEXT_COMPARE_RUNNING);
                break;
            case CompareRow::waiting:
                state = text(TEXT_COMPARE_WAITING);
                break;
            default:
                state = u"-";
                break;
        }
        // Rows that did not run print only the name and the state; not_run falls to -.
        add_line(out, format_text(u"  %-34ls %10ls\r\n", {name, state}));
    }
    // The summary needs a finished job, a fastest method and a baseline that ran, since the
    // speed-up divides the baseline time by the fastest time.
    if (running_method >= 0 || f.fastest < 0 || !(f.baseline_seconds > 0)) return out;
    const double fastest_seconds = job.seconds[f.fastest];
    const std::u16string fastest_name = format_text(u"%hs", {method_short_name(f.fastest)});
    add_line(out,
             format_text(text(TEXT_COMPARE_PLAIN_FASTEST),
                         {fastest_name, f.baseline_seconds / fastest_seconds, baseline_name(f.baseline)}));
    if (job.ran[METHOD_SIEVE] != 0 && job.seconds[METHOD_SIEVE] > 0) {
        const double r = fastest_seconds / job.seconds[METHOD_SIEVE];
        add_line(out,
                 format_text(text(TEXT_COMPARE_PLAIN_SIEVE),
                             {r < 1 ? 1 / r : r, text(r < 1 ? TEXT_COMPARE_SLOWER : TEXT_COMPARE_FASTER)}));
    }
    add_line(out,
             format_text(text(TEXT_COMPARE_PLAIN_RESULT),
                         {grouped(known.target), grouped(job.last[f.fastest]), grouped(job.sum[f.fastest])}));
    return out;
}
