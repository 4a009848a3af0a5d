// What the next start does with crashes: the start-failure counter and its
// reset by every windowless mode, the choice of the report to offer and
// its seen marker, and the mail link's limits and escaping.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/logic/command_line.h"
#include "app/logic/not_in_this_version.h"
#include "app/logic/start_failures.h"
#include "i18n/utf.h"
#include "support/mail_link.h"
#include "support/report_offer.h"
#include "support/start_counter.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

// Converts each UTF-8 argument to UTF-16 and parses the list as the program's command line. An
// empty list is a plain window start.
CommandLine line_of(const std::vector<const char*>& list) {
    std::vector<std::u16string> arguments;
    for (const char* a : list) arguments.push_back(utf8_to_utf16(a));
    return read_command_line(arguments);
}

// ---- Start-failure counter ---------------------------------------------------------------

TEST(StartCounter, ReadsADecimalNumberAndTakesAnythingElseForZero) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"3\r\n", 3},   {"0", 0},      {"1000\r\n", 1000},          {"1001\r\n", 0}, {"", 0}, {"x3", 0},
        {"3 4\r\n", 0}, {"-2\r\n", 0}, {"99999999999999999999", 0},
    };
    // Only a whole decimal from 0 to 1000 counts, with trailing CRLF allowed. A sign, a letter, a
    // second number, a value of 1001 or digits that overflow all read as 0.
    for (const auto& c : cases) EXPECT_EQ(parse_start_count(c.text), c.count) << c.text;
}

TEST(StartCounter, CountsStartsUntilOneFinishes) {
    ScratchFolder scratch("start-counter");
    const std::string folder = scratch.file("crash");  // made by the counter
    // starting returns the count before this start and stores one more, so the first call returns
    // 0 and writes "1\r\n".
    EXPECT_EQ(starting(folder), 0);
    EXPECT_EQ(read_bytes(folder + PATH_SEPARATOR + "startup.txt"), "1\r\n");
    EXPECT_EQ(starting(folder), 1);
    EXPECT_EQ(starting(folder), 2);
    // A safe start is offered after two starts that did not finish, but not after one.
    EXPECT_TRUE(offers_safe_start(2));
    EXPECT_FALSE(offers_safe_start(1));
    start_finished(folder);
    EXPECT_EQ(read_bytes(folder + PATH_SEPARATOR + "startup.txt"), "0\r\n");
    EXPECT_EQ(starting(folder), 0);
    write_bytes(folder + PATH_SEPARATOR + "startup.txt", "damaged beyond reading");
    // An unreadable counter reads as 0.
    EXPECT_EQ(starting(folder), 0);
}

TEST(StartCounter, EveryWindowlessModeEndsAsAFinishedStart) {
    ScratchFolder scratch("start-windowless");
    const std::string folder = scratch.file("crash");
    const std::vector<std::vector<const char*>> windowless = {
        {"-selftest"},
        {"-selftest", "-out", "C:\\r.txt"},
        {"/bench", "1", "0"},
        {"--notes-test", "C:\\n.txt"},
        {"-keycard", "C:\\card.html"},
        {"-dumpmenus", "C:\\menus.txt"},
    };
    for (const auto& arguments : windowless) {
        const CommandLine line = line_of(arguments);
        SCOPED_TRACE(arguments.front());
        // Makes sure each list is taken as windowless, or the counts below would test nothing.
        ASSERT_NE(first_windowless_mode(line), WindowlessMode::none);
        // Two scripted runs in a row, as a test script makes them.
        for (int run = 0; run < 2; ++run) {
            // A windowless run returns 0 each time because each run resets the counter.
            // start_did_not_fail hands back the value it was given, here 7.
            EXPECT_EQ(count_start(line, folder), 0);
            EXPECT_EQ(start_did_not_fail(line, folder, 7), 7);
        }
    }
    // A crash on the way to the window counts; the next start sees it.
    const CommandLine window_run = line_of({});
    EXPECT_EQ(count_start(window_run, folder), 0);
    // No finish came between these two window starts, so the second one sees 1.
    EXPECT_EQ(count_start(window_run, folder), 1);
    // The demo (-demo -exit) neither counts nor resets the user's count.
    const CommandLine demo = line_of({"-demo", "-exit"});
    EXPECT_EQ(count_start(demo, folder), 0);
    EXPECT_EQ(start_did_not_fail(demo, folder, 0), 0);
    // The demo left the count alone, so it goes on from 1 to 2.
    EXPECT_EQ(count_start(window_run, folder), 2);
}

// ---- The report to offer --------------------------------------------------------------------

TEST(ReportOffer, NewerByStampThenSuffixWithNoSuffixFirst) {
    // Stamps compare first and suffixes compare as numbers, so -10 beats -9. No suffix is older
    // than -1, and the kind prefix does not matter. Any stamped name beats an empty or unreadable
    // one, and a name without a full stamp never wins.
    const struct {
        const char* name;
        const char* than;
        bool newer;
    } cases[] = {
        {"crash-20261206-085207.txt", "", true},
        {"crash-20261206-085207.txt", "garbage", true},
        {"crash-20261206-085208.txt", "crash-20261206-085207.txt", true},
        {"crash-20261206-085207.txt", "crash-20261206-085208.txt", false},
        {"crash-20261206-085207-1.txt", "crash-20261206-085207.txt", true},
        {"crash-20261206-085207.txt", "crash-20261206-085207-1.txt", false},
        {"crash-20261206-085207-2.txt", "crash-20261206-085207-1.txt", true},
        {"crash-20261206-085207-10.txt", "crash-20261206-085207-9.txt", true},
        {"hang-20261207-000000.txt", "crash-20261206-235959-5.txt", true},
        {"crash-20261206-085207.txt", "crash-20261206-085207.txt", false},
        {"crash-2026126-085207.txt", "", false},  // no stamp: never newer
        {"crash-.txt", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report_name_newer(c.name, c.than), c.newer) << c.name << " / " << c.than;
}

TEST(ReportOffer, PicksTheNewestReportNewerThanTheSeenOne) {
    const std::vector<std::string> names = {
        "startup.txt",
        "seen.txt",
        "crash-20261206-085207.txt",
        "crash-20261206-085207-1.txt",
        "crash-20261206-085207-1.dmp",
        "crash-20261206-085209.dmp",
        "notes-20261206-085209.txt",
        "hang-20261205-120000.txt",
    };
    // Only stamped crash- and hang- .txt files count. The later .dmp and the notes file are passed
    // over.
    EXPECT_EQ(newest_report_name(names, ""), "crash-20261206-085207-1.txt");
    EXPECT_EQ(newest_report_name(names, "crash-20261206-085207.txt"), "crash-20261206-085207-1.txt");
    // The seen report is already the newest, so nothing is left to offer.
    EXPECT_EQ(newest_report_name(names, "crash-20261206-085207-1.txt"), "");
    EXPECT_EQ(newest_report_name({}, ""), "");
}

TEST(ReportOffer, OffersOnceAndOnlyReportsItCanShow) {
    ScratchFolder scratch("report-offer");
    const std::string folder = scratch.folder();
    EXPECT_FALSE(report_to_offer(folder));

    write_bytes(scratch.file("crash-20261206-085207.txt"), "Quorvel 3.19.0 closed unexpectedly.\r\n");
    write_bytes(scratch.file("hang-20261206-085207-1.txt"), "Quorvel 3.19.0 stopped responding");
    // The hang's suffix -1 makes it newer than the crash in the same second. hang is set for the
    // hang- file.
    auto offered = report_to_offer(folder);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->name, "hang-20261206-085207-1.txt");
    EXPECT_TRUE(offered->hang);
    EXPECT_EQ(offered->text, "Quorvel 3.19.0 stopped responding");
    // Not marked until the caller has offered it: a start that ends before
    // the dialog offers it again.
    EXPECT_TRUE(scratch.names().count("seen.txt") == 0);
    EXPECT_TRUE(report_to_offer(folder));
    // The marker keeps just the name, and anything not newer than it is never offered again.
    mark_report_seen(folder, offered->name);
    EXPECT_EQ(read_seen_report(folder), "hang-20261206-085207-1.txt");
    EXPECT_FALSE(report_to_offer(folder));

    // 70,000 bytes cannot be shown: never offered, and marked so at once.
    write_bytes(scratch.file("crash-20261207-000000.txt"), std::string(70000, 'x'));
    EXPECT_FALSE(report_to_offer(folder));
    EXPECT_EQ(read_seen_report(folder), "crash-20261207-000000.txt");
    write_bytes(scratch.file("crash-20261207-000001.txt"), std::string(65535, 'y'));
    offered = report_to_offer(folder);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->text.size(), 65535u);
    EXPECT_FALSE(offered->hang);

    // A seen marker with line ends after the name, as an editor leaves it.
    write_bytes(scratch.file("seen.txt"), "crash-20261207-000001.txt\r\n");
    EXPECT_FALSE(report_to_offer(folder));
}

// ---- Mail link --------------------------------------------------------------------------------

std::string link_of(const std::string& subject, const std::string& body, std::size_t size = 4096) {
    // The buffer is filled with '#' beforehand. The length has to stay within MAIL_LINK_MAX and
    // below the buffer size.
    std::vector<char> buffer(size, '#');
    const std::size_t length =
        mail_link("support@tessmark.example", subject.c_str(), body.c_str(), buffer.data(), buffer.size());
    EXPECT_LE(length, MAIL_LINK_MAX);
    EXPECT_LT(length, size);
    return std::string(buffer.data(), length);
}

// Reads only digits and uppercase A–F, the form of the escapes these links use.
int hex_digit(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The decoded text; fails the test on anything that is not the encoding.
std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both hex digits after the '%' must be inside the text.
            EXPECT_LE(i + 2, text.size() - 1) << "a cut escape at " << i;
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            // Only letters, digits and - . _ ~ may appear unescaped.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
                        c == '~')
                << "unescaped '" << c << "'";
            out += c;
        }
    }
    return out;
}

std::string body_of(const std::string& link) {
    const std::size_t at = link.find("&body=");
    // Skips "&body=". A link without a body decodes to empty.
    return at == std::string::npos ? std::string() : percent_decode(link.substr(at + 6));
}

// utf8_to_utf16 is taken to put U+FFFD in place of a broken sequence, so a character split by a
// cut would show up here.
bool valid_utf8(const std::string& text) {
    return utf8_to_utf16(text.c_str()).find(u'\uFFFD') == std::u16string::npos;
}

TEST(MailLink, EscapesEveryPartSoNothingBreaksOut) {
    // & = # ? would start new fields and % would start an escape, so all of them are escaped: the
    // text "%0A" becomes %250A while the real CRLF becomes %0D%0A. The é bytes are escaped, ~ is
    // left as it is, and @ becomes %40 in the address as well.
    const std::string body = "a&cc=x@evil.example#top?%0A b\r\n\xC3\xA9~";
    EXPECT_EQ(link_of("Quorvel 3.19.0 crash report", body),
              "mailto:support%40tessmark.example?subject=Quorvel%203.19.0%20crash%20report"
              "&body=a%26cc%3Dx%40evil.example%23top%3F%250A%20b%0D%0A%C3%A9~");
    EXPECT_EQ(report_mail_subject("Quorvel", "3.19.0", true), "Quorvel 3.19.0 not responding report");
    EXPECT_EQ(report_mail_subject("Quorvel", "3.19.0", false), "Quorvel 3.19.0 crash report");
}

TEST(MailLink, ALongReportEndsWithTheAttachNoteWithinTheLimit) {
    std::string report;
    // Builds numbered lines until the report reaches 6000 bytes, long enough that the body must be
    // cut.
    for (int i = 0; report.size() < 6000; ++i)
        report += "  " + std::to_string(i) + "  Quorvel.exe+0x1a2b\r\n";
    const std::string link = link_of("Quorvel 3.19.0 crash report", report);
    const std::string body = body_of(link);
    const std::string note = MAIL_BODY_CUT_NOTE;
    ASSERT_GE(body.size(), note.size());
    EXPECT_EQ(body.substr(body.size() - note.size()), note);
    const std::string kept = body.substr(0, body.size() - note.size());
    // What is kept is a prefix of the report and ends on '\n', so the body holds whole lines.
    EXPECT_EQ(report.substr(0, kept.size()), kept);
    EXPECT_EQ(kept.back(), '\n');  // whole lines
    // The encoded body without its encoded note fits within MAIL_BODY_ENCODED_MAX.
    EXPECT_LE(link.substr(link.find("&body=") + 6).size() - percent_encoded_length(note.c_str(), note.size()),
              MAIL_BODY_ENCODED_MAX);
}

TEST(MailLink, CutsOnlyBetweenCharacters) {
    // One line of 700 two-byte characters: pieces of at most 510 bytes cut
    // between characters; text of three-byte characters in a small buffer.
    const std::string long_line = [] {
        std::string s;
        for (int i = 0; i < 700; ++i) s += "\xC3\xA9";
        return s;
    }();
    const std::string euros = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "\xE2\x82\xAC";
        return s;
    }();
    const struct {
        std::string subject;
        std::string body;
        std::size_t size;
    } cases[] = {
        {"s", long_line, 4096}, {"s", euros + "\r\n" + euros, 4096}, {euros, "b", 300}, {"s", euros, 700},
        {"s", long_line, 128},
    };
    for (const auto& c : cases) {
        const std::string link = link_of(c.subject, c.body, c.size);
        SCOPED_TRACE(c.size);
        ASSERT_FALSE(link.empty());
        // Skips "?subject=". The decoded subject must be a prefix of the one given and valid
        // UTF-8, even when the 300-byte buffer cuts it.
        const std::size_t subject_at = link.find("?subject=") + 9;
        const std::string subject = percent_decode(link.substr(subject_at, link.find("&body=") - subject_at));
        EXPECT_TRUE(valid_utf8(subject));
        EXPECT_EQ(c.subject.substr(0, subject.size()), subject);
        EXPECT_TRUE(valid_utf8(body_of(link)));
    }
}

TEST(MailLink, WritesNothingIntoASmallBufferOrForAnAddressThatDoesNotFit) {
    char small[127];
    std::memset(small, '#', sizeof small);
    // Returning 0 with the first byte still '#' shows that nothing was written.
    EXPECT_EQ(mail_link("a@b", "s", "b", small, sizeof small), 0u);
    EXPECT_EQ(small[0], '#');
    char buffer[128];
    const std::string address(200, 'a');
    // Even in 128 bytes, an address that cannot fit gives 0 and no link at all.
    EXPECT_EQ(mail_link(address.c_str(), "s", "b", buffer, sizeof buffer), 0u);
}

}  // namespace
