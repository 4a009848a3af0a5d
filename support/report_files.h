// The files of a crash or hang report in the crash folder: the text report
// under the first free one of six names, and the minidump beside it. No
// file is ever overwritten. Built without the heap for the crash path.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/crash_capture.h"
#include "platform/fixed_text.h"

constexpr int REPORT_SUFFIX_MAX = 5;  // names without a suffix and with -1 to -5

// "crash-20261206-085200" or "hang-20261206-085200-3" (UTC; suffix 0: none).
void append_report_base_name(FixedText& out, CrashKind kind, std::int64_t utc_seconds, int suffix);

// Writes text into the prepared crash folder (crash_folder_prepare) under
// the first free name, never replacing a file. On success files.text_path
// names the report and files.dump_name the minidump beside it (the same
// name with ".dmp"); otherwise both stay empty.
bool write_report_files(CrashKind kind, std::int64_t utc_seconds, const char* text, std::size_t length,
                        CrashReportFiles& files);
