// Report files. A name is taken by creating the file exclusively, so two
// reports in the same second (or a report left from an earlier run) get
// the next suffix instead of replacing each other.
#include "support/report_files.h"

#include "platform/files.h"
#include "support/utc_time.h"

void append_report_base_name(FixedText& out, CrashKind kind, std::int64_t utc_seconds, int suffix) {
    const UtcTime t = utc_time_from_ms(utc_seconds * 1000);
    out.append(kind == CrashKind::hang ? "hang-" : "crash-");
    out.append_decimal(t.year, 4);
    out.append_decimal(t.month, 2);
    out.append_decimal(t.day, 2);
    out.append("-");
    out.append_decimal(t.hour, 2);
    out.append_decimal(t.minute, 2);
    out.append_decimal(t.second, 2);
    if (suffix > 0) {
        out.append("-");
        out.append_decimal(suffix);
    }
}

bool write_report_files(CrashKind kind, std::int64_t utc_seconds, const char* text, std::size_t length,
                        CrashReportFiles& files) {
    files = CrashReportFiles{};
    for (int suffix = 0; suffix <= REPORT_SUFFIX_MAX; ++suffix) {
        char name[sizeof files.dump_name];
        FixedText n(name, sizeof name);
        append_report_base_name(n, kind, utc_seconds, suffix);
        const std::size_t base_length = n.length;
        n.append(".txt");
        CrashFile file;
        const CrashFileResult created = crash_file_create_new(name, file);
        if (created == CrashFileResult::exists) continue;
        if (created != CrashFileResult::ok) return false;
        const bool written = crash_file_write(file, text, length);
        crash_file_close(file);
        if (!written) return false;
        FixedText path(files.text_path, sizeof files.text_path);
        path.append(crash_folder_path());
        path.append_char(PATH_SEPARATOR);
        path.append(name);
        n.truncate(base_length);
        n.append(".dmp");
        FixedText dump(files.dump_name, sizeof files.dump_name);
        dump.append(name);
        return true;
    }
    return false;
}
