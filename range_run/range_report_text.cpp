// The texts of a range count: the input and progress messages, Save List's
// outcome and the plain-text report.
#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "range_run/range_report.h"
#include "range_run/range_report_parts.h"

namespace {

constexpr std::size_t TEXT_CAPACITY = 200000;
constexpr std::size_t LIST_TEXT_LIMIT = 198500;  // no further prime line once this much is written

std::u16string path_text(const RangeRun& run) {
    return utf8_to_utf16(run.list.path.c_str());
}

void append_listed(std::u16string& out, const RangeJob& job) {
    const bool big = job.context.big != 0;
    const u64 from = job.from.len > 0 ? job.from.limb[0] : 0;
    for (int i = 0; i < job.totals.listed && out.size() < LIST_TEXT_LIMIT; ++i) {
        const u64 offset = job.totals.list[i];
        std::u16string line = big ? range_grouped(range_value(job, offset)) : range_digits(from + offset);
        line += u"\r\n";
        append_within(out, line, TEXT_CAPACITY);
    }
}

}  // namespace

std::u16string range_input_message(RangeInput input) {
    switch (input) {
        case RangeInput::too_large:
            return text(TEXT_RANGE_NUMBER_TOO_LARGE);
        case RangeInput::too_long:
            return text(TEXT_RANGE_TEXT_TOO_LONG);
        case RangeInput::too_wide:
            return text(TEXT_RANGE_TOO_WIDE);
        default:
            return text(TEXT_RANGE_NUMBERS_INVALID);
    }
}

std::u16string range_started_text(bool save) {
    return text(save ? TEXT_RANGE_WRITING : TEXT_RANGE_COUNTING);
}

std::u16string range_progress_text(const RangeRun& run) {
    const RangeProgress p = range_progress(run);
    if (p.writing)
        return format_text(text(TEXT_RANGE_WRITING_PROGRESS), {p.percent, range_grouped(p.written)});
    return format_text(text(TEXT_RANGE_COUNTING_PROGRESS), {p.percent});
}

std::u16string range_no_thread_text() {
    return text(TEXT_COULD_NOT_START);
}

bool range_has_result(const RangeRun& run) {
    return !run.running && !run.save && run.job.success;
}

std::u16string range_outcome_text(const RangeRun& run) {
    const RangeJob& job = run.job;
    if (job.failure != RangeFailure::none) return text(TEXT_RANGE_NO_MEMORY);
    if (run.save) {
        const std::u16string written = range_grouped(run.list.written.load());
        switch (run.list_outcome) {
            case ListOutcome::saved:
                return format_text(text(TEXT_RANGE_SAVED), {written, path_text(run), job.seconds});
            case ListOutcome::stopped:
                return format_text(text(TEXT_RANGE_SAVE_STOPPED), {written, path_text(run)});
            case ListOutcome::failed:
                return format_text(text(TEXT_RANGE_WRITE_FAILED), {path_text(run)});
        }
    }
    return text(TEXT_RANGE_COUNTING_CANCELLED);
}

std::u16string range_result_text(const RangeRun& run) {
    const RangeJob& job = run.job;
    const RangeTally& t = job.totals;
    std::u16string out;
    auto add = [&out](const std::u16string& piece) { append_within(out, piece, TEXT_CAPACITY); };
    add(format_text(text(TEXT_RANGE_PLAIN_TITLE), {range_grouped(job.from), range_grouped(job.to)}));
    add(format_text(text(TEXT_RANGE_PLAIN_PRIMES), {range_grouped(t.count)}));
    add(format_text(text(TEXT_RANGE_PLAIN_TWINS), {range_grouped(t.twins)}));
    if (t.gap != 0)
        add(format_text(text(TEXT_RANGE_PLAIN_LARGEST_GAP),
                        {range_grouped(t.gap), range_grouped(range_value(job, t.gap_start))}));
    if (t.count > 0) {
        add(format_text(text(TEXT_RANGE_PLAIN_FIRST_PRIME), {range_grouped(range_value(job, t.first))}));
        add(format_text(text(TEXT_RANGE_PLAIN_LAST_PRIME), {range_grouped(range_value(job, t.last))}));
    }
    add(format_text(text(TEXT_RANGE_PLAIN_EXPECTED), {range_grouped(range_estimate(job))}));
    add(format_text(text(TEXT_RANGE_PLAIN_METHOD), {range_method_text(job), job.threads, job.seconds}));
    if (t.listed > 0) {
        const bool all = static_cast<u64>(t.listed) == t.count;
        add(format_text(text(TEXT_RANGE_PLAIN_LIST_HEADING),
                        {all ? u"" : text(TEXT_RANGE_PLAIN_LIST_CUT_NOTE)}));
        append_listed(out, job);
    }
    return out;
}
