// The single-run plain text, line by line from the language tables; numbers
// with thousands separators, times with three decimals.
#include "speed_run/speed_report.h"

#include <cmath>

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/known_answer.h"
#include "speedtest/speed_methods.h"

namespace {

constexpr u64 TWO_TO_31 = u64{1} << 31;

std::string grouped(u128 value) {
    char out[64];
    const int length = format_u128_grouped(value, out, static_cast<int>(sizeof out));
    return std::string(out, length > 0 ? static_cast<std::size_t>(length) : 0);
}

u64 per_second(u64 amount, double seconds) {
    return seconds > 0 ? static_cast<u64>(std::llround(static_cast<double>(amount) / seconds)) : 0;
}

}  // namespace

std::u16string speed_method_setting(const SpeedTestJob& job) {
    if (job.method == SPEED_COMPARE_ALL) return text(TEXT_SPEED_SETTINGS_COMPARE_ALL);
    const char* name = method_short_name(job.shown_method);
    return format_text(
        text(job.method == SPEED_FASTEST ? TEXT_SPEED_SETTINGS_FASTEST : TEXT_SPEED_SETTINGS_CHOSEN), {name});
}

std::u16string speed_arithmetic_setting(u64 last) {
    if (last < TWO_TO_31) return text(TEXT_SPEED_SETTINGS_32_BIT);
    const double share = static_cast<double>(last - TWO_TO_31) * 100.0 / static_cast<double>(last);
    return format_text(text(TEXT_SPEED_SETTINGS_PER_BLOCK), {share});
}

std::u16string speed_settings_text(const SpeedTestJob& job, const SpeedTextContext& context) {
    const KnownAnswer& known = known_answer(job.size);
    const LocalDateTime& t = job.started;
    const std::u16string certainty =
        text(context.maximum_certainty ? TEXT_SPEED_SETTINGS_MAXIMUM : TEXT_SPEED_SETTINGS_STANDARD);
    return format_text(
        text(TEXT_SPEED_SETTINGS_PLAIN),
        {grouped(known.target), speed_method_setting(job), thread_description(job.threads),
         logical_thread_count(), core_count(), text(TEXT_SPEED_SETTINGS_CARD_OFF),
         speed_arithmetic_setting(known.last), certainty, context.program, context.version,
         static_cast<unsigned>(t.year), static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
         static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second)});
}

std::u16string speed_running_text(const SpeedTestJob& job, int method) {
    return format_text(
        text(TEXT_SPEED_PLAIN_RUNNING),
        {grouped(known_answer(job.size).target), thread_description(job.threads), method_long_name(method)});
}

std::u16string speed_single_text(const SpeedTestJob& job, const SpeedTextContext& context) {
    const KnownAnswer& known = known_answer(job.size);
    const int m = job.shown_method;
    const double seconds = job.seconds[m];
    std::u16string out = format_text(text(TEXT_SPEED_PLAIN_HEADER), {grouped(known.target)});
    out += speed_settings_text(job, context);
    out += format_text(text(TEXT_SPEED_PLAIN_METHOD), {method_long_name(m)});
    if (known.last >= TWO_TO_31)
        out += format_text(text(TEXT_SPEED_PLAIN_ABOVE_2_31), {method_64bit_description(m)});
    out += u"\r\n";
    out += format_text(text(TEXT_SPEED_PLAIN_ELAPSED), {seconds});
    out +=
        format_text(text(TEXT_SPEED_PLAIN_PRIMES_PER_SECOND), {grouped(per_second(job.count[m], seconds))});
    out +=
        format_text(text(TEXT_SPEED_PLAIN_NUMBERS_PER_SECOND), {grouped(per_second(job.last[m], seconds))});
    if (m == METHOD_SIEVE)
        out += text(TEXT_SPEED_PLAIN_CANDIDATES_SIEVE);
    else
        out += format_text(text(TEXT_SPEED_PLAIN_CANDIDATES), {grouped(job.tested[m])});
    out += format_text(text(TEXT_SPEED_PLAIN_THREADS_USED),
                       {thread_description(job.threads), logical_thread_count(), core_count()});
    out += format_text(text(TEXT_SPEED_PLAIN_CPU), {cpu_name_text(), cpu_feature_text()});
    out += format_text(text(TEXT_SPEED_PLAIN_NTH_PRIME), {grouped(known.target), grouped(job.last[m])});
    out += format_text(text(TEXT_SPEED_PLAIN_SUM), {grouped(job.sum[m])});
    const bool passed = job.ran[m] != 0 && job.passed[m] != 0;
    out += format_text(text(TEXT_SPEED_PLAIN_CHECK),
                       {text(passed ? TEXT_SPEED_PLAIN_PASSED : TEXT_SPEED_PLAIN_FAILED)});
    out += text(m == METHOD_SIEVE ? TEXT_SPEED_PLAIN_SIEVE_NOTE : TEXT_SPEED_COMPARE_TIP);
    return out;
}

std::u16string speed_outcome_text(const SpeedRun& run) {
    switch (speed_outcome(run)) {
        case SpeedOutcome::result:
            return std::u16string();
        case SpeedOutcome::gpu_failed:
            return format_text(text(TEXT_SPEED_CARD_FAILED), {run.job.gpu_error});
        case SpeedOutcome::cancelled:
        case SpeedOutcome::engine_failed:
            break;
    }
    return text(TEXT_SPEED_TEST_CANCELLED);
}
