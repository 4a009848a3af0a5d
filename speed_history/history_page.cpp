// The history page: records grouped by the known-answer sizes, newest first.
#include "speed_history/history_page.h"

#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "speed_history/history_csv.h"
#include "speedtest/known_answer.h"

namespace {

// Builds the history result page from the stored history text: records are parsed, grouped by the
// target count of each speed-test size, and each group that has records becomes a card of bar
// rows, with records later in the file listed first. Bars compare each row against the group's
// fastest passed run whose method does not start with Sieve, and that run is highlighted in its
// card and named in a note after it. history_plain_text and history_problem_text supply the
// matching text for copying and for read or save failures.
const char16_t* plural(std::size_t count) {
    return count == 1 ? u"" : text(TEXT_PLURAL_ENDING);
}

// Gives an empty string when format_u128_grouped reports a non-positive length.
std::string grouped(u64 value) {
    char out[64];
    const int length = format_u128_grouped(value, out, static_cast<int>(sizeof out));
    return std::string(out, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The fastest passed run that is not the sieve (a later one replaces only when strictly faster).
const HistoryRecord* fastest_of(const std::vector<const HistoryRecord*>& runs) {
    // The strict < keeps the earlier record on ties, so runs of 2.0, 1.5 and 1.5 seconds leave the
    // second as best. Returns null when no run qualifies.
    const HistoryRecord* best = nullptr;
    for (const HistoryRecord* r : runs) {
        if (!passed_check(r->check) || r->method.rfind(u"Sieve", 0) == 0) continue;
        if (best == nullptr || r->seconds < best->seconds) best = r;
    }
    return best;
}

void add_size_card(ResultPage& page, u64 primes, const std::vector<const HistoryRecord*>& runs,
                   HistoryWhen when) {
    const HistoryRecord* fastest = fastest_of(runs);
    page.add(PageKind::card_start, TONE_NONE,
             format_text(text(TEXT_HISTORY_SIZE_TITLE),
                         {grouped(primes), static_cast<int>(runs.size()), plural(runs.size())})
                 .c_str());
    page.add(PageKind::bar_header, TONE_NONE, text(TEXT_HISTORY_BAR_HEADINGS)).index = HISTORY_NAME_COLUMN;
    // Caps the rows at HISTORY_ROWS_SHOWN, so with 45 runs 30 rows are shown and the note below
    // counts 15 older ones.
    const std::size_t shown = runs.size() < HISTORY_ROWS_SHOWN ? runs.size() : HISTORY_ROWS_SHOWN;
    for (std::size_t k = 0; k < shown; ++k) {
        // Walks runs from the end, so records later in the file are listed first.
        const HistoryRecord& r = *runs[runs.size() - 1 - k];
        const std::u16string label = format_text(u"%ls  ·  %ls  ·  %ls", {when(r), r.method, r.computer});
        PageItem& row = page.add(PageKind::bar_row, TONE_NONE, label.c_str());
        row.index = HISTORY_NAME_COLUMN;
        // The bar is the fastest time over this row's time, and parse_history has already rejected
        // non-positive seconds. With no qualifying run, every row carries the reference-sieve text
        // instead of a bar.
        if (fastest != nullptr)
            row.bar = fastest->seconds / r.seconds;
        else
            set_field(row.text, text(TEXT_HISTORY_REFERENCE_SIEVE));
        set_field(row.time, format_text(u"%.3f s", {r.seconds}).c_str());
        set_field(row.threads, r.threads.c_str());
        set_field(row.check, text(passed_check(r.check) ? TEXT_PASSED : TEXT_FAILED));
        // Compared by address, so only the exact record fastest_of chose is highlighted.
        row.highlight = &r == fastest ? 1 : 0;
    }
    if (runs.size() > shown) {
        const std::size_t older = runs.size() - shown;
        page.add(
            PageKind::toned_note, TONE_MUTED,
            format_text(text(TEXT_HISTORY_OLDER_RUNS), {static_cast<int>(older), plural(older)}).c_str());
    }
    page.add(PageKind::card_end, TONE_NONE);
    if (fastest != nullptr)
        page.add(PageKind::toned_note, TONE_GOOD,
                 format_text(text(TEXT_HISTORY_FASTEST),
                             {fastest->seconds, fastest->method, fastest->computer, when(*fastest)})
                     .c_str());
}

}  // namespace

std::u16string history_when_plain(const HistoryRecord& record) {
    // Keeps the first five units of Time, so 12:34:56 becomes 12:34; a shorter Time is kept whole.
    return record.date + u" " + record.time.substr(0, 5);
}

std::u16string history_problem_text(HistoryProblem problem) {
    switch (problem) {
        // none breaks out to the empty string at the end.
        case HistoryProblem::none:
            break;
        case HistoryProblem::unreadable:
            return text(TEXT_HISTORY_UNREADABLE);
        case HistoryProblem::too_large:
            return text(TEXT_HISTORY_TOO_LARGE);
        case HistoryProblem::damaged:
            return text(TEXT_HISTORY_DAMAGED);
        case HistoryProblem::not_written:
            return text(TEXT_HISTORY_NOT_WRITTEN);
    }
    return std::u16string();
}

void build_history_page(ResultPage& page, const HistoryText& history, const std::string& path,
                        HistoryWhen when) {
    // Parsed before clear. read_history leaves the text empty whenever it sets a problem, so
    // records is empty then and the failure banner replaces the empty banner.
    const std::vector<HistoryRecord> records = parse_history(history.text);
    const std::u16string shown_path = utf8_to_utf16(path);
    page.clear();
    page.add(PageKind::title, TONE_NONE, text(TEXT_HISTORY_TITLE));
    page.add(PageKind::subtitle, TONE_NONE,
             format_text(text(TEXT_HISTORY_SUBTITLE),
                         {static_cast<int>(records.size()), plural(records.size()), shown_path})
                 .c_str());
    if (history.problem != HistoryProblem::none) {
        page.add(
            PageKind::banner, TONE_BAD,
            format_text(text(TEXT_HISTORY_READ_FAILED), {history_problem_text(history.problem)}).c_str());
    } else if (records.empty()) {
        page.add(PageKind::banner, TONE_INFO, text(TEXT_HISTORY_EMPTY_BANNER));
    }
    // Cards follow the size order of known_answer. Records whose primes match no size are counted
    // in the subtitle but appear in no card. The pointers stay valid because records outlives the
    // loop.
    for (int size = 0; size < SPEED_SIZE_COUNT; ++size) {
        const u64 primes = known_answer(size).target;
        std::vector<const HistoryRecord*> runs;
        for (const HistoryRecord& r : records)
            if (r.primes == primes) runs.push_back(&r);
        if (!runs.empty()) add_size_card(page, primes, runs, when);
    }
    page.add(PageKind::toned_note, TONE_MUTED, text(TEXT_HISTORY_CLOSING_NOTE));
}

std::u16string history_plain_text(const HistoryText& history) {
    if (history.problem != HistoryProblem::none)
        return format_text(text(TEXT_HISTORY_READ_FAILED), {history_problem_text(history.problem)});
    // Otherwise the file text is returned as history_text_of decoded it.
    if (history.text.empty()) return text(TEXT_HISTORY_PLAIN_EMPTY);
    return history.text;
}
