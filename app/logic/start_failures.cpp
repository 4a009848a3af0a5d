#include "app/logic/start_failures.h"

#include "support/start_counter.h"

int count_start(const CommandLine& line, const std::string& crash_folder) {
    return line.demo ? 0 : starting(crash_folder);
}

int start_did_not_fail(const CommandLine& line, const std::string& crash_folder, int exit_code) {
    if (!line.demo) start_finished(crash_folder);
    return exit_code;
}

bool offers_safe_start(int failed_starts) {
    return failed_starts >= SAFE_START_AFTER_FAILURES;
}
