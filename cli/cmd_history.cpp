// quorvel history: the speed-test history of the data folder as the history
// page's text (--csv: the file's own text, as File > Copy Result copies it).
// A history that exists but cannot be read is reported with its reason and
// exits 1; none at all is not an error.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "cli/find_output.h"
#include "i18n/utf.h"
#include "pages/page_text.h"
#include "speed_history/history_page.h"
#include "support/data_folder.h"

int cmd_history(const CliArgs& args) {
    bool csv = false;
    for (int i = 0; i < args.count; ++i) {
        if (std::string(args.values[i]) == "--csv")
            csv = true;
        else
            return cli_usage_error("usage: " HISTORY_USAGE);
    }
    const std::string path = history_path(data_folder());
    const HistoryText history = read_history(path);
    if (csv && history.problem == HistoryProblem::none && history.text.empty()) {
        // Nothing for a script to read; the reason goes to the person.
        std::fprintf(stderr, "quorvel: %s\n", utf16_to_utf8(history_plain_text(history).c_str()).c_str());
    } else if (csv) {
        print_result_text(history_plain_text(history));
    } else {
        auto page = std::make_unique<ResultPage>();  // large: not on the stack
        build_history_page(*page, history, path);
        print_result_text(page_plain_text(*page));
    }
    return history.problem == HistoryProblem::none ? EXIT_DONE : EXIT_FAILED;
}
