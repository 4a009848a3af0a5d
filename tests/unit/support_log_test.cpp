// The diagnostic log writes whole lines "<UTC time> [<thread>] <message>",
// cuts long messages on a character boundary, rotates past 5 MiB, and
// never lets caller text act as a format or split a line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/explorer.h"
#include "support/log.h"
#include "support_scratch.h"

using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The message part of a line: after "<time> [<thread>] ".
std::string message_of(const std::string& line) {
    std::size_t bracket = line.find("] ");
    return bracket == std::string::npos ? std::string() : line.substr(bracket + 2);
}

class LogTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"log"};
    std::string log_file = scratch.file("diagnostic.log");
    std::string old_file = scratch.file("diagnostic.old.log");

    void SetUp() override {
        set_log_folder(scratch.folder());
        set_logging(true);
    }
    void TearDown() override {
        set_logging(false);
        set_log_folder("");
        clear_file_faults();
    }
    std::vector<std::string> logged() { return lines_of(read_bytes(log_file)); }
};

}  // namespace

TEST(LogLine, FormatsUtcMillisecondsThreadAndMessage) {
    const struct {
        std::int64_t utc_ms;
        std::uint64_t thread;
        const char* message;
        const char* expected;
    } cases[] = {
        {0, 1, "x", "1970-01-01T00:00:00.000Z [1] x\n"},
        {1798759800045, 4294967296ull, "settings saved",
         "2026-12-31T23:30:00.045Z [4294967296] settings saved\n"},
        {951782400999, 77, "", "2000-02-29T00:00:00.999Z [77] \n"},
    };
    for (const auto& c : cases) {
        char line[256];
        std::size_t length = format_log_line(line, sizeof(line), c.utc_ms, c.thread, c.message);
        EXPECT_EQ(std::string(line, length), c.expected) << "ms " << c.utc_ms << ", thread " << c.thread;
    }
}

TEST(LogLine, CutsOnlyOnUtf8CharacterBoundaries) {
    const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
    const struct {
        std::string text;
        std::size_t limit;
        std::size_t expected;
    } cases[] = {
        {"abcdef", 6, 6},         {"abcdef", 3, 3},
        {"ab" + e_acute, 3, 2},   {"ab" + e_acute, 4, 4},
        {"a" + euro, 2, 1},       {"a" + euro, 3, 1},
        {"a" + euro + "z", 4, 4}, {"a" + clef, 4, 1},
        {clef + clef, 7, 4},      {"a" + e_acute + "b", 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_prefix_length(c.text.data(), c.text.size(), c.limit), c.expected)
            << "text of " << c.text.size() << " bytes, limit " << c.limit;
}

TEST_F(LogTest, AppendsOneLinePerEventWithTimeAndThisThread) {
    log("event %d of %s", 7, "start-up");
    log("second event");
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(\d+)\] (.*))");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(lines[0], parts, shape)) << lines[0];
    EXPECT_EQ(parts[1].str(), std::to_string(current_thread_id()));
    EXPECT_EQ(parts[2].str(), "event 7 of start-up");
    EXPECT_EQ(message_of(lines[1]), "second event");
}

TEST_F(LogTest, WritesNothingWhenOffOrWithoutUsableFolder) {
    set_logging(false);
    log("while off");
    set_logging(true);
    set_log_folder("");
    log("without folder");
    EXPECT_EQ(log_path(), "");
    set_log_folder(scratch.folder() + PATH_SEPARATOR + std::string(LOG_FOLDER_MAX, 'd'));
    EXPECT_EQ(log_path(), "");  // its log paths would not fit
    log("folder too long");
    EXPECT_TRUE(scratch.names().empty());
}

TEST_F(LogTest, CallerTextIsNeverReadAsFormat) {
    const char* hostile = "100% sure %s %n %d %%";
    log("settings: %s", hostile);
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(message_of(lines[0]), std::string("settings: ") + hostile);
}

TEST_F(LogTest, LineBreaksInCallerTextStayOnOneLine) {
    log("reason: %s", "first\nforged 1970-01-01T00:00:00.000Z [1] entry\r\nend");
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(message_of(lines[0]), "reason: first forged 1970-01-01T00:00:00.000Z [1] entry  end");
}

TEST_F(LogTest, LongMessageIsCutBeforeASplitCharacter) {
    const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
    const struct {
        std::string message;
        std::string expected;
    } cases[] = {
        {std::string(1199, 'a'), std::string(1199, 'a')},
        {std::string(1300, 'a'), std::string(1199, 'a')},
        {std::string(1198, 'a') + e_acute, std::string(1198, 'a')},
        {std::string(1197, 'a') + e_acute + "z", std::string(1197, 'a') + e_acute},
        {std::string(1197, 'a') + euro, std::string(1197, 'a')},
        {std::string(1196, 'a') + clef + "zz", std::string(1196, 'a')},
        {std::string(1195, 'a') + clef + "zz", std::string(1195, 'a') + clef},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(support_test::path_of(log_file));
        log("%s", c.message.c_str());
        std::vector<std::string> lines = logged();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(message_of(lines[0]), c.expected) << "message of " << c.message.size() << " bytes";
    }
}

TEST_F(LogTest, RotatesOnlyPastFiveMiB) {
    const struct {
        std::int64_t size;
        bool rotates;
    } cases[] = {{LOG_ROTATE_BYTES + 1, true}, {LOG_ROTATE_BYTES, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("log of " + std::to_string(c.size) + " bytes");
        const std::string full(static_cast<std::size_t>(c.size), 'L');
        write_bytes(log_file, full);
        write_bytes(old_file, "earlier rotation\n");
        log("next event");
        std::string current = read_bytes(log_file);
        if (c.rotates) {
            EXPECT_EQ(read_bytes(old_file), full);
            ASSERT_EQ(lines_of(current).size(), 1u);
            EXPECT_EQ(message_of(current.substr(0, current.size() - 1)), "next event");
        } else {
            EXPECT_EQ(read_bytes(old_file), "earlier rotation\n");
            EXPECT_EQ(current.substr(0, full.size()), full);
            EXPECT_EQ(message_of(current.substr(full.size())), "next event\n");
        }
    }
}

TEST_F(LogTest, LinesFromManyThreadsNeverMix) {
    const int threads = 4, lines_each = 250;
    const std::string padding(300, 'p');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &padding] {
            for (int i = 0; i < lines_each; ++i) log("worker %d line %d %s", t, i, padding.c_str());
        });
    for (std::thread& worker : workers) worker.join();

    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * lines_each));
    std::regex whole(R"(\S+ \[\d+\] worker (\d) line (\d+) p{300})");
    std::vector<int> next_line(threads, 0);
    for (const std::string& line : lines) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(line, parts, whole)) << line;
        int worker = std::stoi(parts[1].str());
        EXPECT_EQ(std::stoi(parts[2].str()), next_line[worker]++)
            << "worker " << worker;  // each thread in order
    }
}

TEST_F(LogTest, LostLineIsDroppedQuietly) {
    inject_file_fault(FileStep::append, FileError::no_space);
    log("lost");
    log("kept");
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(message_of(lines[0]), "kept");
}

#ifndef _WIN32
// Natively there is no Explorer and no user's desktop: the requests are
// logged as skipped, as they are under an automated test on Windows.
TEST_F(LogTest, ExplorerRequestsOffTheUsersDesktopAreLoggedAndSkipped) {
    open_log_folder(nullptr);
    show_in_explorer(nullptr, scratch.file("report.txt"));
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(message_of(lines[0]), "diagnostic log folder: not shown - not the user's own desktop (a test)");
    EXPECT_EQ(message_of(lines[1]), "show in Explorer: skipped - not the user's own desktop (a test)");
}
#endif
