// The atomic save: a save either replaces the whole file or leaves the old
// one exactly as it was, and never leaves its temporary file behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "support/file_save.h"
#include "support_scratch.h"

using support_test::patterned_bytes;
using support_test::read_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

const std::string OLD_CONTENT = "old settings, which must survive any failed save\n";

class SaveFileTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"save"};
    std::string target = scratch.file("settings.json");

    void SetUp() override { write_bytes(target, OLD_CONTENT); }
    void TearDown() override { clear_file_faults(); }

    void expect_old_file_alone() {
        EXPECT_EQ(read_bytes(target), OLD_CONTENT);
        EXPECT_EQ(scratch.names(), std::set<std::string>{"settings.json"});
    }
};

struct FaultCase {
    const char* what;
    FileStep step;
    FileError error;
    int skip;
    int count;
    std::size_t length;  // more than the save's 8 KiB buffer makes writes happen before commit
};

}  // namespace

TEST_F(SaveFileTest, ReplacesWholeFileWithExactBytes) {
    for (std::size_t length : {0u, 1u, 8191u, 8192u, 8193u, 100000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string content = patterned_bytes(length, static_cast<unsigned>(length));
        ASSERT_TRUE(save_file(target, content.data(), content.size()));
        EXPECT_EQ(read_bytes(target), content);
        EXPECT_EQ(scratch.names(), std::set<std::string>{"settings.json"});
    }
}

TEST_F(SaveFileTest, CreatesMissingFileUnderNonAsciiName) {
    std::string name =
        "\xC3\x9C"
        "bersicht-\xE7\xB4\xA0\xE6\x95\xB0.json";  // "Übersicht-素数.json"
    std::string path = scratch.file(name);
    ASSERT_TRUE(save_file(path, "{}", 2));
    EXPECT_EQ(read_bytes(path), "{}");
    EXPECT_EQ(scratch.names(), (std::set<std::string>{"settings.json", name}));
}

TEST_F(SaveFileTest, InjectedFaultLeavesOldFileWholeAndNoTemporary) {
    const FaultCase cases[] = {
        {"temporary file cannot be created (disk full)", FileStep::create, FileError::no_space, 0, 1, 100},
        {"write fails at commit", FileStep::write, FileError::io, 0, 1, 100},
        {"third write of a large save fails", FileStep::write, FileError::no_space, 2, 1, 100000},
        {"flush to disk fails", FileStep::flush, FileError::io, 0, 1, 100},
        {"close fails", FileStep::close, FileError::io, 0, 1, 100},
        {"replace fails outright", FileStep::replace, FileError::io, 0, 1, 100},
        {"target held open through every retry", FileStep::replace, FileError::access, 0, REPLACE_ATTEMPTS,
         100},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        inject_file_fault(c.step, c.error, c.skip, c.count);
        std::string content = patterned_bytes(c.length, 7);
        errno = 0;
        EXPECT_FALSE(save_file(target, content.data(), content.size()));
        EXPECT_EQ(errno, static_cast<int>(c.error));
        expect_old_file_alone();
        clear_file_faults();
    }
}

TEST_F(SaveFileTest, SucceedsWhenHeldFileIsReleasedWithinRetries) {
    for (int busy_attempts : {1, REPLACE_ATTEMPTS - 1}) {
        SCOPED_TRACE("replace refused " + std::to_string(busy_attempts) + " times");
        inject_file_fault(FileStep::replace, FileError::access, 0, busy_attempts);
        std::string content = "new " + std::to_string(busy_attempts);
        EXPECT_TRUE(save_file(target, content.data(), content.size()));
        EXPECT_EQ(read_bytes(target), content);
        EXPECT_EQ(scratch.names(), std::set<std::string>{"settings.json"});
        clear_file_faults();
    }
}

TEST_F(SaveFileTest, MovesPastTemporaryNamesLeftByEarlierProcess) {
    std::uint32_t next = last_atomic_sequence() + 1;
    std::string squatter1 = atomic_temp_path(target, current_process_id(), next);
    std::string squatter2 = atomic_temp_path(target, current_process_id(), next + 1);
    write_bytes(squatter1, "left by a crash");
    write_bytes(squatter2, "left by another crash");

    ASSERT_TRUE(save_file(target, "fresh", 5));
    EXPECT_EQ(read_bytes(target), "fresh");
    EXPECT_EQ(read_bytes(squatter1), "left by a crash");
    EXPECT_EQ(read_bytes(squatter2), "left by another crash");
    EXPECT_EQ(scratch.names().size(), 3u);
}

TEST_F(SaveFileTest, FailsIntoMissingFolderWithNotFound) {
    std::string path = scratch.file("no-such-folder") + PATH_SEPARATOR + "file.txt";
    errno = 0;
    EXPECT_FALSE(save_file(path, "x", 1));
    EXPECT_EQ(errno, ENOENT);
    expect_old_file_alone();
}

TEST_F(SaveFileTest, OpenAtomicAcceptsOnlyWriteModes) {
    const struct {
        const char* mode;
        bool accepted;
    } cases[] = {{"w", true},  {"wb", true},  {"wt", true},   {"wbp", true}, {"r", false}, {"rb", false},
                 {"a", false}, {"w+", false}, {"wb+", false}, {"wx", false}, {"", false},  {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode == nullptr ? "null mode" : std::string("mode \"") + c.mode + "\"");
        errno = 0;
        AtomicFile* file = open_atomic(target, c.mode);
        EXPECT_EQ(file != nullptr, c.accepted);
        if (file != nullptr) {
            atomic_write(file, "dropped", 7);
            abort(file);
        } else {
            EXPECT_EQ(errno, EINVAL);
        }
        expect_old_file_alone();
    }
}

TEST_F(SaveFileTest, AtMost64SavesOpenAtOnce) {
    std::vector<AtomicFile*> open;
    for (int i = 0; i < MAX_OPEN_ATOMIC_SAVES; ++i) {
        open.push_back(open_atomic(scratch.file(std::to_string(i) + ".txt"), "wb"));
        ASSERT_NE(open.back(), nullptr) << "save " << i;
    }
    errno = 0;
    EXPECT_EQ(open_atomic(target, "wb"), nullptr);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_EQ(scratch.names().size(), 1u + MAX_OPEN_ATOMIC_SAVES);  // no temporary for the refused one

    for (AtomicFile* file : open) abort(file);
    expect_old_file_alone();
    // The slots are free again.
    EXPECT_TRUE(save_file(target, "again", 5));
}

TEST_F(SaveFileTest, TextModeWritesThePlatformsLineEnds) {
    std::string expected_text = TEXT_FILES_END_LINES_WITH_CRLF ? "a\r\nb\r\n\r\n" : "a\nb\n\n";
    for (const char* mode : {"wt", "wb"}) {
        SCOPED_TRACE(mode);
        AtomicFile* file = open_atomic(target, mode);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(atomic_write(file, "a\nb\n\n", 5));
        EXPECT_EQ(commit(file), 0);
        EXPECT_EQ(read_bytes(target), mode[1] == 't' ? expected_text : std::string("a\nb\n\n"));
    }
}

TEST_F(SaveFileTest, PrintWritesLongFormattedText) {
    std::string long_word(3000, 'q');
    AtomicFile* file = open_atomic(target, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(atomic_print(file, "%s|%d|", long_word.c_str(), 42));
    EXPECT_TRUE(atomic_print(file, "%s", "end"));
    EXPECT_EQ(commit(file), 0);
    EXPECT_EQ(read_bytes(target), long_word + "|42|end");
}

TEST_F(SaveFileTest, WriteFailureSticksUntilCommitReportsIt) {
    inject_file_fault(FileStep::write, FileError::no_space);
    std::string chunk = patterned_bytes(10000, 3);
    AtomicFile* file = open_atomic(target, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(atomic_write(file, chunk.data(), chunk.size()));
    clear_file_faults();
    EXPECT_FALSE(atomic_write(file, "more", 4));  // later writes cannot paper over the gap
    errno = 0;
    EXPECT_EQ(commit(file), -1);
    EXPECT_EQ(errno, ENOSPC);
    expect_old_file_alone();
}

TEST_F(SaveFileTest, AbortLeavesOldFileAndNoTemporary) {
    AtomicFile* file = open_atomic(target, "wb");
    ASSERT_NE(file, nullptr);
    std::string content = patterned_bytes(50000, 9);
    atomic_write(file, content.data(), content.size());
    abort(file);
    expect_old_file_alone();
}

#ifdef _WIN32
#include <cstdio>

// On Windows another program's open handle (without delete sharing) blocks
// the replacement; the save waits for it and fails cleanly if it stays.
TEST_F(SaveFileTest, WaitsForReaderHoldingTheFileThenReplacesIt) {
    FILE* reader = _wfopen(support_test::path_of(target).c_str(), L"rb");
    ASSERT_NE(reader, nullptr);
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::fclose(reader);
    });
    bool saved = save_file(target, "replaced", 8);
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(read_bytes(target), "replaced");
    EXPECT_EQ(scratch.names(), std::set<std::string>{"settings.json"});
}

TEST_F(SaveFileTest, ReaderHoldingTheFileThroughoutLeavesItWhole) {
    FILE* reader = _wfopen(support_test::path_of(target).c_str(), L"rb");
    ASSERT_NE(reader, nullptr);
    errno = 0;
    EXPECT_FALSE(save_file(target, "replaced", 8));
    EXPECT_EQ(errno, EACCES);
    std::fclose(reader);
    expect_old_file_alone();
}
#endif
