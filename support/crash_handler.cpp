// The reliability layer's report writer and the set-up of its capture. The
// writer runs on the platform's report thread (or in the signal handler, or
// on the watchdog thread) and uses only memory reserved here: the identity,
// the folder's path and one text buffer for crashes and one for hangs, so a
// crash while a hang report is written does not overwrite it.
#include "support/crash_handler.h"

#include "platform/files.h"
#include "support/log.h"
#include "support/report_files.h"

namespace {

ReliabilityIdentity g_identity;
std::string g_folder;
char g_crash_text[REPORT_TEXT_MAX + 1];
char g_hang_text[REPORT_TEXT_MAX + 1];

void write_report(const CrashRecord& record, CrashReportFiles& files, char* buffer) {
    FixedText text(buffer, REPORT_TEXT_MAX + 1);
    format_report_text(record, g_identity, crash_system_text(), text);
    write_report_files(record.kind, record.utc_seconds, buffer, text.length, files);
}

void write_crash_report(const CrashRecord& record, CrashReportFiles& files) {
    write_report(record, files, g_crash_text);
}

// The watchdog calls this after the window's thread runs again, so the log
// may be written.
void write_hang_report(const CrashRecord& record, CrashReportFiles& files) {
    write_report(record, files, g_hang_text);
    if (files.text_path[0] != '\0')
        log("not responding for %d seconds: report %s", HANG_SECONDS, files.text_path);
    else
        log("not responding for %d seconds: the report could not be written", HANG_SECONDS);
}

}  // namespace

void set_reliability_identity(const ReliabilityIdentity& identity) {
    g_identity = identity;
}

const ReliabilityIdentity& reliability_identity() {
    return g_identity;
}

std::string crash_folder_of(const std::string& data_folder) {
    return data_folder + PATH_SEPARATOR + "crash";
}

bool install_crash_handler(const std::string& data_folder) {
    const std::string folder = crash_folder_of(data_folder);
    // Room for the longest report name after the folder.
    if (data_folder.empty() || folder.size() + 40 >= CRASH_PATH_MAX) return false;
    g_folder = folder;
    crash_folder_prepare(folder.c_str());
    return crash_capture_install(write_crash_report);
}

std::string crash_folder() {
    return g_folder;
}

bool watch_window(void* window) {
    if (g_folder.empty()) return false;
    return hang_watch_start(window, write_hang_report);
}

void stop_watchdog() {
    hang_watch_stop();
}
