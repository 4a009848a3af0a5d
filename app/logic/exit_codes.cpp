// The one exit code that depends on more than one outcome.
#include "app/logic/exit_codes.h"

int selftest_exit_code(int failed_checks, bool out_given, bool report_written) {
    if (out_given && !report_written) return EXIT_SELFTEST_REPORT_UNWRITTEN;
    return failed_checks > 0 ? EXIT_SELFTEST_FAILED : EXIT_SELFTEST_PASSED;
}
