// The whole-file reader returns every byte, and keeps "missing", "too
// large" and "could not be read" apart, so no caller mistakes an unreadable
// file for an absent one.
#include <gtest/gtest.h>

#include "support/file_save.h"
#include "support_scratch.h"

using support_test::patterned_bytes;
using support_test::ScratchFolder;
using support_test::write_bytes;

namespace {

const char* status_name(ReadStatus status) {
    switch (status) {
        case ReadStatus::ok:
            return "ok";
        case ReadStatus::missing:
            return "missing";
        case ReadStatus::too_large:
            return "too large";
        case ReadStatus::unreadable:
            return "unreadable";
    }
    return "?";
}

}  // namespace

TEST(ReadFile, ReturnsEveryByteNulTerminatedAcrossBufferGrowth) {
    ScratchFolder scratch("read");
    std::string path = scratch.file("data.bin");
    // The buffer starts at 8 KiB and doubles whenever less than 4 KiB is free.
    for (std::size_t length : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 12288u, 12289u, 16385u, 100000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string content = patterned_bytes(length, static_cast<unsigned>(length) + 5);
        write_bytes(path, content);

        FileContents exact = read_file(path, length);
        ASSERT_EQ(exact.status, ReadStatus::ok) << status_name(exact.status);
        EXPECT_EQ(exact.data, content);
        EXPECT_EQ(exact.data.c_str()[length], '\0');

        if (length > 0) {
            FileContents capped = read_file(path, length - 1);
            EXPECT_EQ(capped.status, ReadStatus::too_large) << status_name(capped.status);
            EXPECT_TRUE(capped.data.empty());
        }
    }
}

TEST(ReadFile, KeepsMissingApartFromUnreadable) {
    ScratchFolder scratch("read-fail");
    std::string file = scratch.file("notes.json");
    write_bytes(file, std::string(20000, 'n'));
    const struct {
        const char* what;
        std::string path;
        FileStep fault_step;
        FileError fault;
        int skip;
        ReadStatus expected;
    } cases[] = {
        {"no such file", scratch.file("absent.json"), FileStep::count, FileError::none, 0,
         ReadStatus::missing},
        {"no such folder", scratch.file("absent") + PATH_SEPARATOR + "x.json", FileStep::count,
         FileError::none, 0, ReadStatus::missing},
        {"a folder, not a file", scratch.folder(), FileStep::count, FileError::none, 0,
         ReadStatus::unreadable},
        {"open refused (access denied)", file, FileStep::open_read, FileError::access, 0,
         ReadStatus::unreadable},
        {"first read fails", file, FileStep::read, FileError::io, 0, ReadStatus::unreadable},
        {"read fails half way", file, FileStep::read, FileError::io, 1, ReadStatus::unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault_step != FileStep::count) inject_file_fault(c.fault_step, c.fault, c.skip);
        FileContents got = read_file(c.path, 1 << 20);
        clear_file_faults();
        EXPECT_EQ(got.status, c.expected) << status_name(got.status);
        EXPECT_TRUE(got.data.empty());
    }
}
