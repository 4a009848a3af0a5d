// The data folder's history gains a finished job's lines.
#include "speed_history/history_record.h"

#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "speed_history/history_page.h"
#include "support/data_folder.h"
#include "support/log.h"

namespace {

// Saves a finished speed-test job to the history in the data folder through append_history,
// together with this_machine for the given version, and logs an English reason when the save
// reports a problem. The returned HistorySave lets the caller show history_not_saved_text, which
// states the same problem in the current language, or gives an empty string when there was none.
const char* problem_name(HistoryProblem problem) {
    switch (problem) {
        case HistoryProblem::unreadable:
            return "the file could not be read";
        case HistoryProblem::too_large:
            return "the file is larger than 64 MiB";
        case HistoryProblem::damaged:
            return "the file is not UTF-8 text";
        case HistoryProblem::not_written:
            return "the save failed";
        case HistoryProblem::none:
            break;
    }
    return "";
}

}  // namespace

HistorySave record_speed_history(const SpeedTestJob& job, const char16_t* version) {
    const HistorySave save = append_history(history_path(data_folder()), job, this_machine(version));
    if (save.problem != HistoryProblem::none)
        log("history: the speed-test history could not be saved (%s); the file was left as it was",
            problem_name(save.problem));
    return save;
}

std::u16string history_not_saved_text(const HistorySave& save) {
    if (save.problem == HistoryProblem::none) return std::u16string();
    return format_text(text(TEXT_HISTORY_NOT_SAVED), {history_problem_text(save.problem)});
}
