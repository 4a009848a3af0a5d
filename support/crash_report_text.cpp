// The report text. Each line is built in a small buffer of its own and
// added only when it fits whole, so a report that runs out of room loses
// its last lines rather than ending in half a line.
#include "support/crash_report_text.h"

#include "support/breadcrumbs.h"
#include "support/recent_events.h"
#include "support/utc_time.h"

namespace {

// Every line is built in a buffer of this size; a longer line ends cut and add_line drops it
// whole.
constexpr std::size_t REPORT_LINE_BYTES = 512;

struct ExceptionName {
    std::uint32_t code;
    const char* name;
};

// Windows exception codes and signal numbers share one table; exception_name searches it.
constexpr ExceptionName EXCEPTION_NAMES[] = {
    {0xC0000005, "access violation"},
    {0xC00000FD, "stack overflow"},
    {0xC0000094, "integer divide by zero"},
    {0xC000008E, "floating-point divide by zero"},
    {0xC000001D, "illegal instruction"},
    {0xC0000409, "stack buffer overrun"},
    {0xC0000374, "heap corruption"},
    {0x80000003, "breakpoint"},
    {0xE06D7363, "C++ exception"},
    {4, "illegal instruction (SIGILL)"},
    {6, "abort (SIGABRT)"},
    {7, "bus error (SIGBUS)"},
    {8, "arithmetic error (SIGFPE)"},
    {11, "segmentation fault (SIGSEGV)"},
};

// Adds line to out when the whole line fits.
void add_line(FixedText& out, const FixedText& line) {
    // A line that was cut in its own buffer is dropped too, so half a line is never added.
    if (!line.cut && line.length <= out.room()) out.append(line.buffer, line.length);
}

// A null or empty value takes the fallback; with an empty value and fallback the line is the label
// alone, which is how the section headings are written.
void add_text_line(FixedText& out, const char* label, const char* value, const char* fallback) {
    char buffer[REPORT_LINE_BYTES];
    FixedText line(buffer, sizeof buffer);
    line.append(label);
    line.append(value != nullptr && value[0] != '\0' ? value : fallback);
    line.append("\r\n");
    add_line(out, line);
}

// The headline ends with two line ends, so a blank line separates it from the identity lines.
void add_headline(FixedText& out, const CrashRecord& record, const ReliabilityIdentity& identity) {
    char buffer[REPORT_LINE_BYTES];
    FixedText line(buffer, sizeof buffer);
    line.append(identity.product);
    line.append(" ");
    line.append(identity.version);
    if (record.kind == CrashKind::hang) {
        line.append(" stopped responding (not responding for ");
        line.append_decimal(HANG_SECONDS);
        line.append(" seconds).\r\n\r\n");
    } else {
        line.append(" closed unexpectedly.\r\n\r\n");
    }
    add_line(out, line);
}

void add_identity(FixedText& out, const CrashRecord& record, const ReliabilityIdentity& identity) {
    add_text_line(out, "Product: ", identity.product, "");
    char buffer[REPORT_LINE_BYTES];
    FixedText line(buffer, sizeof buffer);
    line.append("Version: ");
    line.append(identity.version);
    // The build part appears only when the build is not empty, giving "Version: <version> (build
    // <build>)".
    if (identity.build[0] != '\0') {
        line.append(" (build ");
        line.append(identity.build);
        line.append(")");
    }
    line.append("\r\n");
    add_line(out, line);
    char time_buffer[REPORT_LINE_BYTES];
    FixedText time_line(time_buffer, sizeof time_buffer);
    time_line.append("Time: ");
    append_report_time(time_line, record.utc_seconds, record.utc_offset_minutes);
    time_line.append("\r\n");
    add_line(out, time_line);
}

void add_exception(FixedText& out, const CrashRecord& record) {
    // A hang has no exception code or place, so it gets a single kind line instead.
    if (record.kind == CrashKind::hang) {
        add_text_line(out, "Kind: not responding", "", "");
        return;
    }
    char buffer[REPORT_LINE_BYTES];
    FixedText line(buffer, sizeof buffer);
    line.append("Exception: 0x");
    line.append_hex(record.code, 8, true);
    // A code missing from the table is shown as hex alone, with no name in brackets.
    if (const char* name = exception_name(record.code)) {
        line.append(" (");
        line.append(name);
        line.append(")");
    }
    line.append("\r\n");
    add_line(out, line);
    add_text_line(out, "Where: ", record.where, "unknown");
}

void add_frames(FixedText& out, const CrashRecord& record) {
    // The leading line end puts a blank line before each section heading.
    add_text_line(out, "\r\nCall stack (innermost first):", "", "");
    if (record.frame_count <= 0) {
        add_text_line(out, "  (not available)", "", "");
        return;
    }
    // The loop stops at CRASH_FRAMES_MAX even when frame_count is larger.
    for (int i = 0; i < record.frame_count && i < CRASH_FRAMES_MAX; ++i) {
        char buffer[REPORT_LINE_BYTES];
        FixedText line(buffer, sizeof buffer);
        // One-digit numbers get three spaces and larger ones two, so the numbers line up right: "
        // 3  " and "  12  ".
        line.append(i + 1 < 10 ? "   " : "  ");  // "  %2d  "
        line.append_decimal(i + 1);
        line.append("  ");
        line.append(record.frames[i]);
        line.append("\r\n");
        add_line(out, line);
    }
}

}  // namespace

// Each text is copied with copy_utf8_cut into the identity's fixed array of its own size, so a
// long value is shortened rather than overflowing.
ReliabilityIdentity make_reliability_identity(const char* product, const char* version, const char* build,
                                              const char* code, const char* address, unsigned options) {
    ReliabilityIdentity identity;
    copy_utf8_cut(identity.product, sizeof identity.product, product);
    copy_utf8_cut(identity.version, sizeof identity.version, version);
    copy_utf8_cut(identity.build, sizeof identity.build, build);
    copy_utf8_cut(identity.code, sizeof identity.code, code);
    copy_utf8_cut(identity.address, sizeof identity.address, address);
    identity.options = options;
    return identity;
}

// A linear search of the table; an unknown code gives nullptr.
const char* exception_name(std::uint32_t code) {
    for (const ExceptionName& entry : EXCEPTION_NAMES)
        if (entry.code == code) return entry.name;
    return nullptr;
}

void append_report_time(FixedText& out, std::int64_t utc_seconds, int utc_offset_minutes) {
    // The offset is added before the conversion, so the fields show local time; utc_seconds 0 with
    // offset 120 gives 1970-01-01T02:00:00+02:00.
    const UtcTime local = utc_time_from_ms((utc_seconds + std::int64_t{utc_offset_minutes} * 60) * 1000);
    out.append_decimal(local.year, 4);
    out.append("-");
    out.append_decimal(local.month, 2);
    out.append("-");
    out.append_decimal(local.day, 2);
    out.append("T");
    out.append_decimal(local.hour, 2);
    out.append(":");
    out.append_decimal(local.minute, 2);
    out.append(":");
    out.append_decimal(local.second, 2);
    // The sign is written apart and the magnitude is split into hours and minutes, because / and %
    // of a negative offset would give negative parts.
    const int offset = utc_offset_minutes < 0 ? -utc_offset_minutes : utc_offset_minutes;
    out.append(utc_offset_minutes < 0 ? "-" : "+");
    out.append_decimal(offset / 60, 2);
    out.append(":");
    out.append_decimal(offset % 60, 2);
}

// The sections follow a fixed order and each adds only whole lines, so when out fills up, the
// lines lost are the ones after the point where room ran out.
void format_report_text(const CrashRecord& record, const ReliabilityIdentity& identity,
                        const char* system_text, FixedText& out) {
    add_headline(out, record, identity);
    add_identity(out, record, identity);
    add_exception(out, record);
    add_text_line(out, "Operating system: ", system_text, "unknown");
    add_frames(out, record);
    add_text_line(out, "\r\nLast commands and screens (oldest first):", "", "");
    append_breadcrumbs(out);
    add_text_line(out, "\r\nRecent events (UTC):", "", "");
    append_recent_events(out);
}
