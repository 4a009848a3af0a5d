/*
 * Sets the program's reliability identity first, then installs the crash handler on the data
 * folder, returning what the installation reports.
 */
#include "app/logic/crash_reports.h"

#include "app/logic/program_identity.h"
#include "support/crash_handler.h"

bool start_crash_reports(const std::string& data_folder) {
    set_reliability_identity(make_reliability_identity(PRODUCT_NAME, PRODUCT_VERSION, RELIABILITY_BUILD,
                                                       PRODUCT_CODE, SUPPORT_ADDRESS, 0));
    return install_crash_handler(data_folder);
}
