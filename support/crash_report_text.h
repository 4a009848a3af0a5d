// The text of a crash or hang report: UTF-8 with CR LF line ends, at most
// 16,384 bytes, built without the heap from the record, the program's
// identity, the system's name, the breadcrumbs and the recent events.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/crash_capture.h"
#include "platform/fixed_text.h"

constexpr std::size_t REPORT_TEXT_MAX = 16384;

// Who the program is, as the reports name it; each text cut at a UTF-8
// character boundary to its size.
struct ReliabilityIdentity {
    char product[64] = {};
    char version[32] = {};
    char build[32] = {};    // the reliability library's build text
    char code[8] = {};      // "QVL"
    char address[96] = {};  // the support e-mail address
    unsigned options = 0;
};

ReliabilityIdentity make_reliability_identity(const char* product, const char* version, const char* build,
                                              const char* code, const char* address, unsigned options);

// The name of an exception code or signal number, or null when it has none.
const char* exception_name(std::uint32_t code);

// "2026-12-06T09:52:00+01:00": the local time of the record with its offset.
void append_report_time(FixedText& out, std::int64_t utc_seconds, int utc_offset_minutes);

// The whole report into out (whose capacity should be REPORT_TEXT_MAX + 1);
// a line that does not fit is left out.
void format_report_text(const CrashRecord& record, const ReliabilityIdentity& identity,
                        const char* system_text, FixedText& out);
