// Crash and hang reports: the text made from a fixed record, the exception
// names, the file names and their suffixes (a report never replaces
// another), the hang tracker on a test clock and the module texts read
// from a mapping list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hang_tracker.h"
#include "platform/module_where.h"
#include "support/breadcrumbs.h"
#include "support/crash_report_text.h"
#include "support/log.h"
#include "support/recent_events.h"
#include "support/report_files.h"
#include "support/utc_time.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

// Every report in this file uses this identity, so each expected product line, version line and
// build text comes from it.
const ReliabilityIdentity IDENTITY = make_reliability_identity("Quorvel", "3.19.0", "1012, shared parts 1000",
                                                               "QVL", "support@tessmark.example", 0);

// Fills a UtcTime field by field and lets utc_seconds count the seconds. Stamps and expected texts
// then come from the same calendar values, with no hand-counted epoch numbers.
std::int64_t seconds_of(int year, int month, int day, int hour, int minute, int second) {
    UtcTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute, t.second = second;
    return utc_seconds(t);
}

// Holds the stamp at 08:52:07 UTC with an offset of +60 minutes, so a crash report prints
// 09:52:07+01:00. Where names the innermost of the three frames.
CrashRecord sample_record(CrashKind kind) {
    CrashRecord record;
    record.kind = kind;
    record.utc_seconds = seconds_of(2026, 12, 6, 8, 52, 7);
    record.utc_offset_minutes = 60;
    record.code = 0xC0000005;
    copy_utf8_cut(record.where, sizeof record.where, "Quorvel.exe+0x1a2b");
    const char* frames[] = {"Quorvel.exe+0x1a2b", "Quorvel.exe+0x400", "KERNEL32.DLL+0x17614"};
    // frame_count goes up with each copy, so it ends at 3. The size passed is CRASH_FRAME_MAX + 1,
    // which leaves room for the terminator.
    for (const char* f : frames) copy_utf8_cut(record.frames[record.frame_count++], CRASH_FRAME_MAX + 1, f);
    return record;
}

// Formats into a buffer of capacity bytes and keeps exactly text.length of them, so unused bytes
// and any terminator never reach the string. The default is the full size; smaller capacities test
// the cutting.
std::string report_of(const CrashRecord& record, std::size_t capacity = REPORT_TEXT_MAX + 1) {
    std::vector<char> buffer(capacity);
    FixedText text(buffer.data(), buffer.size());
    format_report_text(record, IDENTITY, "Windows 10.0 build 19045", text);
    return std::string(buffer.data(), text.length);
}

class CrashReportText : public ::testing::Test {
protected:
    // Breadcrumbs and recent events are stores that take no handle and persist between tests, so
    // each test starts and ends with them empty.
    void SetUp() override {
        clear_breadcrumbs();
        clear_recent_events();
    }
    void TearDown() override {
        clear_breadcrumbs();
        clear_recent_events();
    }
};

TEST_F(CrashReportText, CrashReportFromAFixedRecord) {
    add_breadcrumb(BreadcrumbKind::screen, "QVL-S-001 Find Nearest Prime");
    add_breadcrumb(BreadcrumbKind::command, "Copy Result");
    // remember_event takes milliseconds, so seconds × 1000 + 5 prints as 08:51:00.005Z.
    remember_event(seconds_of(2026, 12, 6, 8, 51, 0) * 1000 + 5, "started Quorvel 3.19.0");
    // The Time line is local while recent events stay in UTC with a Z. Breadcrumb kinds are padded
    // to one column, so screen and command line up.
    EXPECT_EQ(report_of(sample_record(CrashKind::crash)),
              "Quorvel 3.19.0 closed unexpectedly.\r\n\r\n"
              "Product: Quorvel\r\n"
              "Version: 3.19.0 (build 1012, shared parts 1000)\r\n"
              "Time: 2026-12-06T09:52:07+01:00\r\n"
              "Exception: 0xC0000005 (access violation)\r\n"
              "Where: Quorvel.exe+0x1a2b\r\n"
              "Operating system: Windows 10.0 build 19045\r\n"
              "\r\nCall stack (innermost first):\r\n"
              "   1  Quorvel.exe+0x1a2b\r\n"
              "   2  Quorvel.exe+0x400\r\n"
              "   3  KERNEL32.DLL+0x17614\r\n"
              "\r\nLast commands and screens (oldest first):\r\n"
              "  screen   QVL-S-001 Find Nearest Prime\r\n"
              "  command  Copy Result\r\n"
              "\r\nRecent events (UTC):\r\n"
              "  2026-12-06T08:51:00.005Z started Quorvel 3.19.0\r\n");
}

TEST_F(CrashReportText, HangReportWithNothingKnown) {
    CrashRecord record = sample_record(CrashKind::hang);
    record.frame_count = 0;
    record.utc_offset_minutes = -210;  // Newfoundland: offsets of half hours keep their minutes
    // 08:52:07 UTC minus 210 minutes is 05:22:07, printed as -03:30. A hang gets its own heading
    // and a Kind line in place of the Exception and Where lines. Empty stacks and stores print
    // placeholders.
    EXPECT_EQ(report_of(record),
              "Quorvel 3.19.0 stopped responding (not responding for 30 seconds).\r\n\r\n"
              "Product: Quorvel\r\n"
              "Version: 3.19.0 (build 1012, shared parts 1000)\r\n"
              "Time: 2026-12-06T05:22:07-03:30\r\n"
              "Kind: not responding\r\n"
              "Operating system: Windows 10.0 build 19045\r\n"
              "\r\nCall stack (innermost first):\r\n"
              "  (not available)\r\n"
              "\r\nLast commands and screens (oldest first):\r\n"
              "  (none)\r\n"
              "\r\nRecent events (UTC):\r\n"
              "  (none)\r\n");
}

// A code is printed with 8 uppercase hex digits, so 11 becomes 0x0000000B. Known codes get a name
// in parentheses and unknown ones stay bare.
TEST_F(CrashReportText, ExceptionLineNamesKnownCodesOnly) {
    const struct {
        std::uint32_t code;
        const char* line;
    } cases[] = {
        {0xC00000FD, "Exception: 0xC00000FD (stack overflow)\r\n"},
        {0xC0000374, "Exception: 0xC0000374 (heap corruption)\r\n"},
        {0xE06D7363, "Exception: 0xE06D7363 (C++ exception)\r\n"},
        {0x80000003, "Exception: 0x80000003 (breakpoint)\r\n"},
        {11, "Exception: 0x0000000B (segmentation fault (SIGSEGV))\r\n"},
        {6, "Exception: 0x00000006 (abort (SIGABRT))\r\n"},
        {0x40000015, "Exception: 0x40000015\r\n"},
        {5, "Exception: 0x00000005\r\n"},
    };
    for (const auto& c : cases) {
        CrashRecord record = sample_record(CrashKind::crash);
        record.code = c.code;
        // An empty where makes the report print "unknown".
        record.where[0] = '\0';
        const std::string text = report_of(record);
        // The search includes the end of the line before and the whole Where line after it. A line
        // that is only a prefix, such as one with an extra name, therefore fails.
        EXPECT_NE(text.find(std::string("\r\n") + c.line + "Where: unknown\r\n"), std::string::npos) << text;
    }
}

TEST_F(CrashReportText, EventsLoggedWhileTheLogIsOffAreQuoted) {
    // The log is off here, yet the test expects the message among the report's recent events, so
    // log feeds the event store either way.
    set_logging(false);
    log("screen: %s", "QVL-S-004 Prime Range");
    const std::string text = report_of(sample_record(CrashKind::crash));
    // The leading "Z " is the end of the event's UTC stamp, so the match has to be an event line.
    EXPECT_NE(text.find("Z screen: QVL-S-004 Prime Range\r\n"), std::string::npos) << text;
}

// Numbers are right-aligned in four columns followed by two spaces: "   9" and "  10".
TEST_F(CrashReportText, FramesNumberedToThirtyTwoAndLinesThatDoNotFitLeftOutWhole) {
    CrashRecord record = sample_record(CrashKind::crash);
    record.frame_count = CRASH_FRAMES_MAX;
    for (int i = 0; i < CRASH_FRAMES_MAX; ++i)
        copy_utf8_cut(record.frames[i], CRASH_FRAME_MAX + 1, ("m.dll+0x" + std::to_string(i)).c_str());
    const std::string full = report_of(record);
    EXPECT_NE(full.find("\r\n   9  m.dll+0x8\r\n  10  m.dll+0x9\r\n"), std::string::npos);
    EXPECT_NE(full.find("\r\n  32  m.dll+0x31\r\n"), std::string::npos);
    // Each capacity cuts the report at a different place. A cut text stays below its capacity and
    // still ends with CRLF.
    for (std::size_t capacity : {40, 200, 700}) {
        const std::string cut = report_of(record, capacity);
        SCOPED_TRACE(capacity);
        EXPECT_LT(cut.size(), capacity);
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n");
        // Every line of the short report is a whole line of the full one.
        for (std::size_t at = 0; at < cut.size();) {
            // This cannot miss, because the line above asserts that the cut text ends with CRLF.
            const std::size_t end = cut.find("\r\n", at) + 2;
            EXPECT_NE(full.find(cut.substr(at, end - at)), std::string::npos) << cut.substr(at, end - at);
            at = end;
        }
    }
}

TEST(CrashIdentity, TextsAreCutAtACharacterBoundary) {
    // The two-byte character does not fit, so it is dropped whole and no lone lead byte is left
    // behind.
    const std::string long_product = std::string(62, 'p') + "\xC3\xA9";  // é at bytes 62..63
    const ReliabilityIdentity identity =
        make_reliability_identity(long_product.c_str(), "3.19.0", "b", "QVLTOOLONG", "a@b", 0);
    EXPECT_EQ(std::string(identity.product), std::string(62, 'p'));
    // The code is cut to 7 bytes.
    EXPECT_EQ(std::string(identity.code), "QVLTOOL");
}

// ---- Files --------------------------------------------------------------------------------

TEST(ReportFiles, BaseNamesCarryTheUtcStampAndSuffix) {
    // The stamp is written as YYYYMMDD-HHMMSS in UTC. Suffix 0 adds nothing, and any other suffix
    // adds -n.
    const std::int64_t when = seconds_of(2026, 1, 2, 3, 4, 5);
    const struct {
        CrashKind kind;
        int suffix;
        const char* name;
    } cases[] = {
        {CrashKind::crash, 0, "crash-20260102-030405"},
        {CrashKind::crash, 1, "crash-20260102-030405-1"},
        {CrashKind::hang, 5, "hang-20260102-030405-5"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        FixedText name(buffer, sizeof buffer);
        append_report_base_name(name, c.kind, when, c.suffix);
        // EXPECT_STREQ relies on FixedText keeping the buffer terminated.
        EXPECT_STREQ(buffer, c.name);
    }
}

TEST(ReportFiles, SameSecondTakesTheNextSuffixAndNeverReplacesAFile) {
    // crash_folder_prepare picks the folder that reports go into. The empty call at the end resets
    // it so later tests do not write here.
    ScratchFolder scratch("crash-files");
    const std::string folder = scratch.file("crash");
    crash_folder_prepare(folder.c_str());
    const std::int64_t when = seconds_of(2026, 12, 6, 8, 52, 7);
    std::vector<std::string> written;
    // All REPORT_SUFFIX_MAX + 1 names for one second get used: no suffix first, then -1 up to -5.
    for (int i = 0; i <= REPORT_SUFFIX_MAX; ++i) {
        const std::string text = "report " + std::to_string(i);
        CrashReportFiles files;
        ASSERT_TRUE(write_report_files(CrashKind::crash, when, text.data(), text.size(), files));
        written.push_back(files.text_path);
        // Removes the folder and its separator to leave the bare file name.
        const std::string name = written.back().substr(folder.size() + 1);
        // dump_name is a bare name and not a path: the text name with .txt changed to .dmp.
        EXPECT_EQ(std::string(files.dump_name), name.substr(0, name.size() - 4) + ".dmp");
    }
    const std::string first = folder + PATH_SEPARATOR + "crash-20261206-085207";
    EXPECT_EQ(written.front(), first + ".txt");
    EXPECT_EQ(written[1], first + "-1.txt");
    EXPECT_EQ(written.back(), first + "-5.txt");
    // A seventh report in the same second has no name left: nothing is replaced.
    CrashReportFiles files;
    EXPECT_FALSE(write_report_files(CrashKind::crash, when, "x", 1, files));
    // On failure both names are left empty, so a caller cannot pick up a stale path.
    EXPECT_EQ(files.text_path[0], '\0');
    EXPECT_EQ(files.dump_name[0], '\0');
    // Each earlier file still holds its own text, so no report was overwritten.
    for (int i = 0; i <= REPORT_SUFFIX_MAX; ++i)
        EXPECT_EQ(read_bytes(written[i]), "report " + std::to_string(i));
    // A hang in the same second has names of its own.
    EXPECT_TRUE(write_report_files(CrashKind::hang, when, "h", 1, files));
    EXPECT_EQ(std::string(files.text_path), folder + PATH_SEPARATOR + "hang-20261206-085207.txt");
    crash_folder_prepare("");
}

TEST(ReportFiles, AFolderThatCannotBeMadeWritesNothing) {
    ScratchFolder scratch("crash-blocked");
    // A plain file where the folder belongs stops the folder from being made.
    write_bytes(scratch.file("crash"), "a file where the folder should be");
    crash_folder_prepare(scratch.file("crash").c_str());
    CrashReportFiles files;
    EXPECT_FALSE(write_report_files(CrashKind::crash, 0, "x", 1, files));
    EXPECT_EQ(files.text_path[0], '\0');
    crash_folder_prepare("");
}

// ---- Hang tracker ---------------------------------------------------------------------------

// Pings once a second from t = 0; the window answers except in [from, to).
int reports_for(double from, double to, double run_seconds) {
    // Starts at t = 0 with a 30-second limit. Each step reports whether the window answered and
    // returns true only when a report is due.
    HangTracker tracker = hang_tracker_start(0, 30);
    int reports = 0;
    for (double t = 1; t <= run_seconds; t += 1)
        reports += hang_tracker_step(tracker, t, t < from || t >= to);
    return reports;
}

TEST(HangTracker, OneReportPerHangOfThirtySecondsOrMore) {
    EXPECT_EQ(reports_for(10, 39, 120), 0);   // 29 s without an answer
    EXPECT_EQ(reports_for(10, 41, 120), 1);   // 31 s
    EXPECT_EQ(reports_for(10, 310, 400), 1);  // 5 minutes: still one
    // The first ping is at t = 1, so from = 1 means the window never answers.
    EXPECT_EQ(reports_for(1, 1000, 999), 1);  // never answering from the start
}

TEST(HangTracker, ReArmsOnceTheWindowAnswers) {
    // Time is counted from the start or from the last answer. At 129.9 only 29.9 s have passed; at
    // 130 the full 30 s have passed and one report is due.
    HangTracker tracker = hang_tracker_start(100, 30);
    EXPECT_FALSE(hang_tracker_step(tracker, 129.9, false));
    EXPECT_TRUE(hang_tracker_step(tracker, 130, false));
    // The hang goes on, but it already has its report.
    EXPECT_FALSE(hang_tracker_step(tracker, 500, false));
    EXPECT_FALSE(hang_tracker_step(tracker, 501, true));
    // The answer at 501 re-armed the tracker. At 530.5 only 29.5 s have passed since then, and at
    // 531 the full 30 s have.
    EXPECT_FALSE(hang_tracker_step(tracker, 530.5, false));
    EXPECT_TRUE(hang_tracker_step(tracker, 531, false));
}

// ---- Module texts -----------------------------------------------------------------------------

TEST(ModuleWhere, NamesTheFileAndTheOffsetFromItsFirstMapping) {
    // Each line gives range, permissions, file offset, device, inode and path. The offset is
    // counted from the file's first mapping, so 0x55d0c0a2b010 − 0x55d0c0a00000 = 0x2b010 even
    // though the address lies in the second mapping. Only the last path part is kept. The final
    // line has no newline.
    const std::string maps =
        "55d0c0a00000-55d0c0a2a000 r--p 00000000 08:01 1234                       /usr/bin/quorvel\n"
        "55d0c0a2a000-55d0c0b00000 r-xp 0002a000 08:01 1234                       /usr/bin/quorvel\n"
        "55d0c1000000-55d0c1021000 rw-p 00000000 00:00 0                          [heap]\n"
        "7f0000000000-7f0000001000 rw-p 00000000 00:00 0 \n"
        "7f1000000000-7f1000020000 r-xp 00000000 08:01 99   /lib/x86_64-linux-gnu/lib c.so.6\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]";
    const struct {
        std::uint64_t address;
        const char* where;
    } cases[] = {
        {0x55d0c0a2b010, "quorvel+0x2b010"},  {0x55d0c0a00000, "quorvel+0x0"},
        {0x7f1000000abc, "lib c.so.6+0xabc"},                  // a blank in a file name is part of it
        {0x55d0c1000010, "0x55d0c1000010"},                    // the heap is no module
        {0x7f0000000010, "0x7f0000000010"},                    // nor anonymous memory
        {0x7ffd00000100, "0x7ffd00000100"},   {0x10, "0x10"},  // not mapped
    };
    for (const auto& c : cases) {
        char out[CRASH_FRAME_MAX + 1];
        // The length of the maps text is passed in, so the text needs no terminator.
        format_where_from_maps(out, sizeof out, maps.data(), maps.size(), c.address);
        EXPECT_STREQ(out, c.where);
    }
}

TEST(ModuleWhere, ALongNameIsCutSoTheOffsetStays) {
    // The directory is dropped and the name is shortened so that "+0x1234" still fits. The
    // three-byte character and everything after it are lost, and no partial character is kept.
    const std::string name = std::string(90, 'n') + "\xE2\x82\xAC.dll";  // € at bytes 90..92
    char out[CRASH_FRAME_MAX + 1];
    format_module_where(out, sizeof out, ("C:\\Program Files\\" + name).c_str(), 0x1234);
    EXPECT_STREQ(out, (std::string(88, 'n') + "+0x1234").c_str());
}

}  // namespace
