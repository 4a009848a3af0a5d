// The speed-test history file: fields that no name can break or turn into a
// spreadsheet formula, lines added through the atomic save, a file that
// cannot be read left byte for byte as it was, and the records and page
// read back from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "pages/page_text.h"
#include "speed_history/history_csv.h"
#include "speed_history/history_file.h"
#include "speed_history/history_page.h"
#include "speedtest/speed_methods.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

constexpr char BOM[] = "\xEF\xBB\xBF";
// The fourteen column names a new file gets once, after the mark; the Python test below expects
// fourteen fields on every row, header included, so each written line must keep this count.
const std::string HEADER =
    "Date,Time,Computer,CPU,Cores,Logical CPUs,Threads used,Primes,Method,Seconds,Primes per "
    "second,Check,Graphics card,Program version\r\n";

// Writes one field with csv_field into a zero-filled buffer and keeps the text up to the first
// null, so whatever csv_field wrote is compared as it stands; 160 units leave room for every field
// in the quoting test.
std::u16string field_of(const char16_t* field, bool last, std::size_t capacity = 160) {
    std::u16string buffer(capacity, u'\0');
    csv_field(buffer.data(), capacity, field, last);
    return std::u16string(buffer.c_str());
}

// Fixed machine details let written lines be compared byte for byte: computer and processor become
// the third and fourth fields, 4 and 8 the Cores and Logical CPUs fields, and the version the last
// field.
HistoryMachine machine(std::u16string computer = u"BENCH-PC", std::u16string cpu = u"Test CPU 3000") {
    HistoryMachine m;
    m.computer = std::move(computer);
    m.cpu = std::move(cpu);
    m.cores = 4;
    m.logical = 8;
    m.version = u"3.19.0";
    return m;
}

// A finished job at size 0 that ran the given methods, each method m taking
// seconds[m]; method 2 failed.
std::unique_ptr<SpeedTestJob> made_up_job(std::initializer_list<int> methods, double seconds = 1.25) {
    auto job = std::make_unique<SpeedTestJob>();
    job->size = 0;
    job->threads = 2;
    // This fixed start becomes the Date and Time fields of every line the job writes.
    job->started = LocalDateTime{2026, 3, 7, 9, 5, 4};
    for (int m : methods) {
        job->ran[m] = 1;
        // The failed method is still written, with FAILED in the Check field, because it ran and
        // has a time.
        job->passed[m] = m == 2 ? 0 : 1;
        // Each time is offset by the method number, so with the default 1.25 method 2 takes 3.250
        // s, method 3 4.250 s and method 7 8.250 s; at 10,000,000 primes that is 3076923, 2352941
        // and 1212121 primes per second as whole numbers.
        job->seconds[m] = seconds + m;
    }
    return job;
}

}  // namespace

TEST(HistoryCsv, QuotesAndNeutralisesFieldsAndReadsThemBack) {
    const struct {
        const char16_t* field;
        const char16_t* written;
    } cases[] = {
        {u"BENCH-PC", u"BENCH-PC,"},
        {u"", u","},
        {u"Intel, Core", u"\"Intel, Core\","},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\","},
        {u"two\r\nlines", u"\"two\r\nlines\","},
        {u"lf\nonly", u"\"lf\nonly\","},
        {u"=HYPERLINK(\"x\")", u"\"'=HYPERLINK(\"\"x\"\")\","},
        {u"+1", u"'+1,"},
        {u"-2", u"'-2,"},
        {u"@SUM(A1)", u"'@SUM(A1),"},
        {u"'quoted", u"''quoted,"},
        {u"\tTab", u"'\tTab,"},
        {u"a=b", u"a=b,"},
    };
    // Each case is checked both ways: the exact written form, then a read back through
    // csv_records.
    for (const auto& c : cases) {
        SCOPED_TRACE(utf16_to_utf8(c.field));
        const std::u16string written = field_of(c.field, false);
        EXPECT_EQ(written, std::u16string(c.written));
        // Two fields per record: the second must not move, whatever the first holds.
        const std::u16string record = written + field_of(u"next", true) + u"\r\n";
        const auto records = csv_records(record);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0].size(), 2u);
        // Reading back gives the field as given, so the one added apostrophe is dropped again:
        // ''quoted reads as 'quoted and '+1 as +1.
        EXPECT_EQ(records[0][0], std::u16string(c.field));
        EXPECT_EQ(records[0][1], u"next");
    }
}

TEST(HistoryCsv, ACutFieldStaysOneClosedField) {
    // Every capacity from none to plenty: the cut never splits a doubled
    // quote or a surrogate pair, and a started quote is always closed.
    const char16_t* field = u"a\"b,\U0001F600\"\"c";
    for (std::size_t capacity = 1; capacity < 24; ++capacity) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        std::u16string buffer(capacity, u'\0');
        csv_field(buffer.data(), capacity, field, false);
        const std::u16string written(buffer.c_str());
        // The written text leaves room for the terminating null, so at most capacity minus one
        // units are used.
        ASSERT_LT(written.size(), capacity);
        const auto records = csv_records(written + u"end");
        // An empty write, as when only the null fits, has nothing to check.
        if (written.empty()) continue;
        ASSERT_EQ(records.size(), 1u);
        // A field written whole ends with its comma, so the appended end becomes a second field; a
        // cut field has no comma, so end stays inside the one field.
        EXPECT_EQ(records[0].size(), written.back() == u',' ? 2u : 1u);
        const std::u16string kept = records[0][0];
        // What was kept, unquoted, must be a start of the original, so the cut only drops
        // characters from the end and never changes or adds any.
        EXPECT_EQ(std::u16string(field).substr(0, kept.size()), kept);
        std::size_t units = 0;
        // A lone half of the surrogate pair would make the UTF-8 conversion invalid; units is an
        // output this test does not check.
        EXPECT_TRUE(utf8_valid(utf16_to_utf8(written.c_str()), units));
    }
}

TEST(HistoryCsv, RecordsEndAtCrLfOrCrLfAndQuotedFieldsSpanThem) {
    const auto records = csv_records(u"a,b\rc,\"d\r\ne\"\nf\r\n\r\n,\r\n\"un\"\"closed");
    // Records end at CR, LF or CRLF unless inside quotes, the empty line after f gives no record,
    // a lone comma gives two empty fields, and an unclosed quote at the end of input still yields
    // its field with the doubled quote made single.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0], (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(records[1], (std::vector<std::u16string>{u"c", u"d\r\ne"}));
    EXPECT_EQ(records[2], (std::vector<std::u16string>{u"f"}));
    EXPECT_EQ(records[3], (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(records[4], (std::vector<std::u16string>{u"un\"closed"}));
    // At most sixteen fields are kept.
    EXPECT_EQ(csv_records(u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18")[0].size(), 16u);
}

TEST(HistoryCheck, ReadsPassedInEveryLanguageAndNeverFailed) {
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        // Each language's own words are checked, cut to seven characters as the page stores them.
        const std::u16string passed = text_for(lang, TEXT_PASSED);
        const std::u16string failed = text_for(lang, TEXT_FAILED);
        EXPECT_TRUE(passed_check(passed.substr(0, 7)));  // the page keeps seven characters
        EXPECT_FALSE(passed_check(failed.substr(0, 7)));
    }
    EXPECT_TRUE(passed_check(u"PASSED"));
    EXPECT_TRUE(passed_check(u"SUPERADO"));
    EXPECT_FALSE(passed_check(u"FAILED"));
    EXPECT_FALSE(passed_check(u""));
    // A fragment shorter than the word, such as PASS, and an empty check are not read as passed.
    EXPECT_FALSE(passed_check(u"PASS"));
}

TEST(HistoryFile, ANewFileStartsWithTheMarkAndHeaderAndGainsOneLinePerMethod) {
    ScratchFolder scratch("history-new");
    const std::string path = history_path(scratch.folder());
    // The methods are given out of order; the lines come out in method order 2, 3, 7, as the
    // expected text shows.
    auto job = made_up_job({3, 2, 7});
    const HistorySave first = append_history(path, *job, machine());
    EXPECT_EQ(first.problem, HistoryProblem::none);
    // One line per method that ran with a time, the failed one included.
    EXPECT_EQ(first.lines, 3);
    // Method names hold commas, so they are quoted.
    const std::string lines =
        "2026-03-07,09:05:04,BENCH-PC,Test CPU 3000,4,8,2,10000000,\"Pre-sieve, 1 round + "
        "table\",3.250,3076923,"
        "FAILED,,3.19.0\r\n"
        "2026-03-07,09:05:04,BENCH-PC,Test CPU 3000,4,8,2,10000000,\"1 round, 4 at "
        "once\",4.250,2352941,PASSED,,"
        "3.19.0\r\n"
        "2026-03-07,09:05:04,BENCH-PC,Test CPU 3000,4,8,2,10000000,\"Sieve (reference, not "
        "MR)\",8.250,1212121,"
        "PASSED,,3.19.0\r\n";
    // A new file is exactly the mark, the header and the lines, each ended by CRLF.
    EXPECT_EQ(read_bytes(path), BOM + HEADER + lines);

    // A later job adds its lines after the earlier ones, with no second header.
    auto next = made_up_job({5});
    EXPECT_EQ(append_history(path, *next, machine()).lines, 1);
    const std::string after = read_bytes(path);
    // The earlier bytes stay unchanged at the front, so an append does not rewrite or reorder
    // older lines.
    EXPECT_EQ(after.substr(0, (BOM + HEADER + lines).size()), BOM + HEADER + lines);
    // Three lines from the first job and one from the second; the header is not counted as a
    // record.
    EXPECT_EQ(parse_history(read_history(path).text).size(), 4u);
    EXPECT_EQ(scratch.names(), std::set<std::string>{HISTORY_FILE_NAME});  // no temporary file left
}

TEST(HistoryFile, AnEmptyFileOrAMarkAloneGetsTheHeader) {
    ScratchFolder scratch("history-empty");
    const std::string path = history_path(scratch.folder());
    // Both a zero-byte file and one holding only the mark are treated like a new file.
    for (const std::string& before : {std::string(), std::string(BOM)}) {
        write_bytes(path, before);
        auto job = made_up_job({3});
        ASSERT_EQ(append_history(path, *job, machine()).lines, 1);
        const std::string after = read_bytes(path);
        // The 3 covers the mark's three bytes; the header follows it directly, so the file that
        // already held the mark does not get it a second time.
        EXPECT_EQ(after.substr(0, 3 + HEADER.size()), BOM + HEADER);
        EXPECT_EQ(parse_history(read_history(path).text).size(), 1u);
    }
}

TEST(HistoryFile, SkipsMethodsThatDidNotRunOrTookNoTime) {
    ScratchFolder scratch("history-none");
    const std::string path = history_path(scratch.folder());
    auto job = made_up_job({3});
    // A method that ran but took no time is left out.
    job->seconds[3] = 0;
    job->seconds[4] = 2;  // a time without a result
    // No line qualifies, so nothing is written.
    EXPECT_EQ(append_history(path, *job, machine()).lines, 0);
    EXPECT_EQ(file_size(path), -1);  // nothing to add: no file made
}

TEST(HistoryFile, AFileThatCannotBeReadIsLeftByteForByteAndTheRunReportedNotSaved) {
    ScratchFolder scratch("history-keep");
    const std::string path = history_path(scratch.folder());
    const std::string saved =
        BOM + HEADER + "2026-01-01,10:00:00,PC,CPU,2,2,2,10000000,X,1.000,1,PASSED,,3.19.0\r\n";
    // The bytes appended here are the ones the test calls damaged; they make the file count as
    // damaged rather than unreadable.
    const std::string damaged = saved + "\xC3\x28 half a character\r\n";
    const struct {
        const char* what;
        std::string bytes;
        // The file step at which the injected error strikes, or FileStep::count when the case
        // needs no injected fault.
        FileStep fault_step;
        FileError fault;
        HistoryProblem problem;
    } cases[] = {
        {"locked (sharing violation)", saved, FileStep::open_read, FileError::access,
         HistoryProblem::unreadable},
        {"a read error", saved, FileStep::read, FileError::io, HistoryProblem::unreadable},
        {"damaged bytes", damaged, FileStep::count, FileError::none, HistoryProblem::damaged},
        {"the save fails", saved, FileStep::replace, FileError::access, HistoryProblem::not_written},
        {"the disk is full", saved, FileStep::write, FileError::no_space, HistoryProblem::not_written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path, c.bytes);
        // The damaged case needs no fault: its bytes alone stop the append.
        if (c.fault_step != FileStep::count) inject_file_fault(c.fault_step, c.fault, 0, 100);
        auto job = made_up_job({3, 4});
        const HistorySave save = append_history(path, *job, machine());
        // Faults are cleared straight after the call, before read_bytes below and the next case,
        // so only append_history meets the injected error.
        clear_file_faults();
        EXPECT_EQ(save.problem, c.problem);
        EXPECT_EQ(save.lines, 0);
        // In every case, a failed write or replace included, the file keeps its exact earlier
        // bytes.
        EXPECT_EQ(read_bytes(path), c.bytes);
        EXPECT_FALSE(history_problem_text(c.problem).empty());
        // No temporary file is left behind after a failed save.
        EXPECT_EQ(scratch.names(), std::set<std::string>{HISTORY_FILE_NAME});
    }
}

TEST(HistoryFile, AFileOverTheLimitIsLeftAsItIsAndReadsAsTooLarge) {
    ScratchFolder scratch("history-large");
    const std::string path = history_path(scratch.folder());
    write_bytes(path, BOM + HEADER);
    std::filesystem::resize_file(support_test::path_of(path), HISTORY_MAX_BYTES + 1);  // sparse
    auto job = made_up_job({3});
    // One byte over HISTORY_MAX_BYTES is refused before anything is written.
    EXPECT_EQ(append_history(path, *job, machine()).problem, HistoryProblem::too_large);
    // The size stays at the limit plus one, so nothing was added or cut.
    EXPECT_EQ(file_size(path), static_cast<std::int64_t>(HISTORY_MAX_BYTES + 1));
    const HistoryText read = read_history(path);
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.problem, HistoryProblem::too_large);
    // A file too large to read reports that it exists but gives no text.
    EXPECT_TRUE(read.text.empty());
}

TEST(HistoryFile, AnOldFileWithoutTheMarkKeepsItsBytesAndAShortLastLineIsEnded) {
    ScratchFolder scratch("history-old");
    const std::string path = history_path(scratch.folder());
    // A file without the mark: the header, then one record of twelve fields with no line end after
    // it.
    const std::string old = HEADER + "2025-12-01,08:00:00,OLD,CPU,2,2,1,10000000,Old,2.000,5000000,SUPERADO";
    write_bytes(path, old);
    const HistoryText before = read_history(path);
    ASSERT_EQ(before.problem, HistoryProblem::none);
    const auto old_records = parse_history(before.text);
    ASSERT_EQ(old_records.size(), 1u);
    EXPECT_EQ(old_records[0].computer, u"OLD");
    // The check field is kept to seven characters on reading, so SUPERADO becomes SUPERAD, which
    // still reads as passed.
    EXPECT_EQ(old_records[0].check, u"SUPERAD");
    EXPECT_TRUE(passed_check(old_records[0].check));

    auto job = made_up_job({3});
    EXPECT_EQ(append_history(path, *job, machine()).lines, 1);
    const std::string after = read_bytes(path);
    // The old bytes stay at the front with no mark put before them, and the missing CRLF is added
    // first so the two records do not run together.
    EXPECT_EQ(after.substr(0, old.size() + 2), old + "\r\n");
    const auto records = parse_history(read_history(path).text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].computer, u"BENCH-PC");
}

TEST(HistoryFile, ParsingKeepsTheNewestRecordsThatHaveATimeAndAPrimeCount) {
    // The header line itself yields no record, as the single kept record below shows.
    std::u16string text = utf8_to_utf16(HEADER);
    text += u"2026-01-01,10:00:00,PC,CPU,2,2,2,0,X,1.000,0,PASSED\r\n";         // Primes 0
    text += u"2026-01-01,10:00:00,PC,CPU,2,2,2,10000000,X,0.000,0,PASSED\r\n";  // Seconds 0
    text += u"2026-01-01,10:00:00,PC,CPU,2,2,2,10000000,X,1.000,1\r\n";         // 11 fields
    text += u"2026-01-01,10:00:00,PC,CPU,2,2,2,ten,X,1.000,1,PASSED\r\n";       // not a number
    text += u"2026-01-01,10:00:00,PC,CPU,2,2,2,10000000,X,nan,1,PASSED\r\n";    // not a time
    text +=
        u"2026-01-01,10:00:00.123,A-very-long-computer-name-that-goes-on-and-on-past-sixty-three-units-x,"
        u"CPU,2,2,123456789012345,10000000,M,0.5,1,PASSED-LONG\r\n";
    // Only the last line survives: each line above lacks a usable prime count or time, or has too
    // few fields.
    const auto kept = parse_history(text);
    ASSERT_EQ(kept.size(), 1u);
    // Fields are cut to fixed widths on reading: the time to nine characters, the computer to 63,
    // threads to 11 and the check to seven; a time written as 0.5 still parses.
    EXPECT_EQ(kept[0].time, u"10:00:00.");
    EXPECT_EQ(kept[0].computer.size(), 63u);
    EXPECT_EQ(kept[0].threads, u"12345678901");
    EXPECT_EQ(kept[0].check, u"PASSED-");
    EXPECT_DOUBLE_EQ(kept[0].seconds, 0.5);

    std::u16string many;
    // 4001 lines with no header; only the newest 4000 are kept, oldest first, so PC0 is the one
    // dropped.
    for (int i = 0; i < 4001; ++i)
        many += u"2026-01-01,10:00:00,PC" + utf8_to_utf16(std::to_string(i)) +
                u",CPU,2,2,2,10000000,X,1.000,1,PASSED\r\n";
    const auto newest = parse_history(many);
    ASSERT_EQ(newest.size(), 4000u);
    EXPECT_EQ(newest.front().computer, u"PC1");
    EXPECT_EQ(newest.back().computer, u"PC4000");
}

#ifndef _WIN32
TEST(HistoryFile, PythonsCsvReaderSeesEveryFieldInItsColumn) {
    ScratchFolder scratch("history-python");
    const std::string path = history_path(scratch.folder());
    const std::u16string names[][2] = {
        {u"PC, with comma", u"CPU \"quoted\" name"},
        {u"two\r\nlines", u"=cmd|' /C calc'!A0"},
        {u"+SUM(1)", u"@A1"},
        {u"-1", u"Ünïcödé 処理器"},
    };
    for (const auto& n : names) {
        auto job = made_up_job({3});
        // Four appends to one file, the first creating it with the mark and header.
        ASSERT_EQ(append_history(path, *job, machine(n[0], n[1])).lines, 1);
    }
    const std::string out = scratch.file("columns.txt");
    // Python's csv reader opens the file with the utf-8-sig codec and writes, per row, the field
    // count and the Computer, CPU and Method columns.
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
        "open(sys.argv[2],'w',encoding='utf-8',newline='').write("
        "''.join('%d|%s|%s|%s\\n'%(len(r),r[2],r[3],r[8]) for r in rows))\" '" +
        path + "' '" + out + "'";
    // Needs python3 on the path; any nonzero exit fails the test.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The header row comes first, with its own fourteen fields.
    std::string expected = "14|Computer|CPU|Method\n";
    for (const auto& n : names) {
        auto shown = [](const std::u16string& s) {
            // An outside reader keeps the apostrophe put before a leading =, +, - or @, so the
            // expected column text includes it.
            const bool formula = std::u16string_view(u"=+-@").find(s.front()) != std::u16string_view::npos;
            return (formula ? "'" : "") + utf16_to_utf8(s.c_str());
        };
        expected += "14|" + shown(n[0]) + "|" + shown(n[1]) + "|" + method_short_name(3) + "\n";
    }
    EXPECT_EQ(read_bytes(out), expected);
    // And our own reader gives the names back as they were.
    const auto records = parse_history(read_history(path).text);
    ASSERT_EQ(records.size(), 4u);
    // Unlike Python's reader, parse_history drops that apostrophe again.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(records[i].computer, names[i][0]);
}
#endif

TEST(HistoryPage, ShowsThirtyNewestRowsTheOlderNoteAndTheFastest) {
    set_language(0);
    std::u16string text = utf8_to_utf16(HEADER);
    for (int i = 0; i < 31; ++i) {
        // Only the run with i equal to 4 is quick, so it alone should be highlighted and named as
        // the fastest.
        const std::string seconds = i == 4 ? "0.900" : "2.000";
        // Day i + 1, zero-padded below ten, so the first of the 31 runs is the oldest.
        text += utf8_to_utf16("2026-02-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) +
                              ",10:11:12,PC,CPU,2,2,4,10000000,Four at once," + seconds + ",1,PASSED\r\n");
    }
    // A second size, 10^8, with one sieve run, which gets its own group.
    text += u"2026-02-02,10:11:12,PC,CPU,2,2,4,100000000,Sieve,1.000,1,PASSED\r\n";
    HistoryText history;
    history.exists = true;
    history.text = text;
    auto page = std::make_unique<ResultPage>();
    // The path is shown in the summary line after the run count.
    build_history_page(*page, history, "/data/Quorvel-benchmarks.csv");
    int rows = 0;
    int highlighted = 0;
    for (int i = 0; i < page->item_count; ++i) {
        if (page->items[i].kind != PageKind::bar_row) continue;
        ++rows;
        // highlight is added as a number, so this counts the highlighted rows.
        highlighted += page->items[i].highlight;
    }
    EXPECT_EQ(rows, 31);  // 30 at 10^7, the sieve's one at 10^8
    EXPECT_EQ(highlighted, 1);
    const std::string plain = utf16_to_utf8(page_plain_text(*page).c_str());
    // 32 counts every run in the text, the one older run not shown included.
    EXPECT_NE(plain.find("32 runs saved  ·  /data/Quorvel-benchmarks.csv"), std::string::npos) << plain;
    EXPECT_NE(plain.find("First 10,000,000 primes  ·  31 runs"), std::string::npos) << plain;
    // 31 runs at 10^7 but only 30 rows, so one is reported as older.
    EXPECT_NE(plain.find("... and 1 older run (all are in the file)."), std::string::npos) << plain;
    EXPECT_NE(
        plain.find("Fastest at this size: 0.900 s – Four at once on PC, 2026-02-05 10:11 (highlighted)."),
        std::string::npos)
        << plain;
    // The newest row comes first; the oldest (02-01) is the one left out.
    EXPECT_LT(plain.find("2026-02-31"), plain.find("2026-02-30"));
    EXPECT_EQ(plain.find("2026-02-01 10:11"), std::string::npos);
    // Only the sieve at 10^8: no fastest, the row says so.
    EXPECT_NE(plain.find("2026-02-02 10:11  ·  Sieve  ·  PC  reference sieve  1.000 s"), std::string::npos)
        << plain;
}

TEST(HistoryPage, SaysWhenThereIsNoHistoryOrItCannotBeRead) {
    set_language(0);
    auto page = std::make_unique<ResultPage>();
    HistoryText none;
    build_history_page(*page, none, "h.csv");
    // The message must begin where No speed tests first appears, so it opens the text about an
    // empty history.
    EXPECT_EQ(utf16_to_utf8(page_plain_text(*page).c_str()).find("No speed tests saved yet – every test"),
              utf16_to_utf8(page_plain_text(*page).c_str()).find("No speed tests"));
    EXPECT_NE(utf16_to_utf8(page_plain_text(*page).c_str()).find("No speed tests saved yet – every test"),
              std::string::npos);
    // history_plain_text gives only the short sentence.
    EXPECT_EQ(history_plain_text(none), u"No speed tests saved yet.");

    HistoryText locked;
    locked.exists = true;
    locked.problem = HistoryProblem::unreadable;
    // The same page is built again, so the earlier no-history text must be replaced, as the check
    // below shows.
    build_history_page(*page, locked, "h.csv");
    const std::string plain = utf16_to_utf8(page_plain_text(*page).c_str());
    EXPECT_NE(
        plain.find(
            "The speed-test history could not be read: the history file exists but could not be read now"),
        std::string::npos)
        << plain;
    // An unreadable file is not reported as having no tests.
    EXPECT_EQ(plain.find("No speed tests saved yet"), std::string::npos);
    EXPECT_NE(utf16_to_utf8(history_plain_text(locked).c_str()).find("could not be read"), std::string::npos);
}
