// The whole-file reader: the file's bytes into one NUL-terminated buffer
// that starts at 8,192 bytes and doubles whenever less than 4,096 bytes are
// free. The caller gives the largest size it will take, and learns apart
// "missing", "too large" and "could not be read", so that a file that merely
// could not be read is never treated as absent (and overwritten).
#include "support/file_save.h"

namespace {

constexpr std::size_t FIRST_BUFFER = 8192;
constexpr std::size_t MIN_FREE = 4096;

FileContents failure(ReadStatus status, FileError error) {
    FileContents result;
    result.status = status;
    result.error = error;
    return result;
}

}  // namespace

FileContents read_file(const std::string& path, std::size_t max_bytes) {
    FileHandle file;
    FileError opened = file_open_read(path, file);
    if (opened == FileError::not_found) return failure(ReadStatus::missing, opened);
    if (opened != FileError::none) return failure(ReadStatus::unreadable, opened);

    FileContents result;
    result.data.resize(FIRST_BUFFER);
    std::size_t used = 0;
    for (;;) {
        if (result.data.size() - used < MIN_FREE) result.data.resize(result.data.size() * 2);
        std::size_t got = 0;
        FileError error = file_read(file, result.data.data() + used, result.data.size() - used, got);
        if (error != FileError::none) {
            file_close(file);
            return failure(ReadStatus::unreadable, error);
        }
        if (got == 0) break;
        used += got;
        if (used > max_bytes) {
            file_close(file);
            return failure(ReadStatus::too_large, FileError::none);
        }
    }
    file_close(file);
    result.data.resize(used);
    result.status = ReadStatus::ok;
    return result;
}
