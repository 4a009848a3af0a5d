// Atomic save: write everything to a temporary file beside the final one,
// flush it to the disk, then replace the final file in one step. A failure
// anywhere deletes the temporary file and leaves the final file as it was;
// a crash leaves at most a stray ".tmp" file that nothing reads.
//
// The temporary name carries the process id and a per-process sequence
// number. A name that is already taken (left by a crashed process whose id
// has been reused) moves on to the next number rather than failing the save.
// Replacing retries while the final file is held open by another program
// (Windows reports that as a sharing violation, mapped to EACCES).
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "support/file_save.h"

struct AtomicFile {
    bool in_use = false;
    bool text = false;
    FileError error = FileError::none;  // the first failure of this save
    FileHandle file;
    std::string final_path;
    std::string temp_path;
    std::size_t buffered = 0;
    char buffer[8192];
};

namespace {

constexpr int TEMP_NAME_ATTEMPTS = 100;

std::mutex table_lock;
AtomicFile table[MAX_OPEN_ATOMIC_SAVES];
std::uint32_t sequence = 0;

bool valid_mode(const char* mode) {
    if (mode == nullptr) return false;
    for (const char* allowed : {"w", "wb", "wt", "wbp"})
        if (std::strcmp(mode, allowed) == 0) return true;
    return false;
}

AtomicFile* reserve_slot() {
    std::lock_guard<std::mutex> hold(table_lock);
    for (AtomicFile& slot : table) {
        if (!slot.in_use) {
            slot.in_use = true;
            return &slot;
        }
    }
    return nullptr;
}

void release_slot(AtomicFile* file) {
    std::lock_guard<std::mutex> hold(table_lock);
    file->final_path.clear();
    file->temp_path.clear();
    file->buffered = 0;
    file->error = FileError::none;
    file->in_use = false;
}

std::uint32_t next_sequence() {
    std::lock_guard<std::mutex> hold(table_lock);
    return ++sequence;
}

FileError create_temp_file(AtomicFile* file, const std::string& path) {
    std::uint64_t process = current_process_id();
    FileError result = FileError::exists;
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS && result == FileError::exists; ++attempt) {
        file->temp_path = atomic_temp_path(path, process, next_sequence());
        result = file_create_new(file->temp_path, file->file);
    }
    return result;
}

void remember(AtomicFile* file, FileError error) {
    if (file->error == FileError::none) file->error = error;
}

void flush_buffer(AtomicFile* file) {
    if (file->buffered == 0 || file->error != FileError::none) return;
    remember(file, file_write(file->file, file->buffer, file->buffered));
    file->buffered = 0;
}

void put_byte(AtomicFile* file, char byte) {
    if (file->buffered == sizeof(file->buffer)) flush_buffer(file);
    file->buffer[file->buffered++] = byte;
}

void put_bytes(AtomicFile* file, const char* data, std::size_t bytes) {
    while (bytes > 0 && file->error == FileError::none) {
        if (file->buffered == sizeof(file->buffer)) flush_buffer(file);
        std::size_t room = sizeof(file->buffer) - file->buffered;
        std::size_t chunk = bytes < room ? bytes : room;
        std::memcpy(file->buffer + file->buffered, data, chunk);
        file->buffered += chunk;
        data += chunk;
        bytes -= chunk;
    }
}

FileError replace_with_retries(const std::string& from, const std::string& to) {
    FileError result = FileError::none;
    for (int attempt = 1; attempt <= REPLACE_ATTEMPTS; ++attempt) {
        result = file_replace(from, to);
        if (result != FileError::access) return result;
        if (attempt < REPLACE_ATTEMPTS) sleep_ms(REPLACE_RETRY_MS);
    }
    return result;
}

// Ends the save: the temporary file goes unless it became the final file.
int finish(AtomicFile* file, FileError error) {
    if (error != FileError::none) file_delete(file->temp_path);
    release_slot(file);
    if (error == FileError::none) return 0;
    errno = static_cast<int>(error);
    return -1;
}

}  // namespace

std::string atomic_temp_path(const std::string& final_path, std::uint64_t process_id, std::uint32_t number) {
    return final_path + ".tm-save-" + std::to_string(process_id) + "-" + std::to_string(number) + ".tmp";
}

std::uint32_t last_atomic_sequence() {
    std::lock_guard<std::mutex> hold(table_lock);
    return sequence;
}

AtomicFile* open_atomic(const std::string& path, const char* mode) {
    if (!valid_mode(mode)) {
        errno = EINVAL;
        return nullptr;
    }
    AtomicFile* file = reserve_slot();
    if (file == nullptr) {
        errno = EMFILE;
        return nullptr;
    }
    FileError created = create_temp_file(file, path);
    if (created != FileError::none) {
        release_slot(file);
        errno = static_cast<int>(created);
        return nullptr;
    }
    file->final_path = path;
    file->text = mode[1] == 't';
    return file;
}

bool atomic_write(AtomicFile* file, const void* data, std::size_t bytes) {
    if (file == nullptr) return false;
    const char* text = static_cast<const char*>(data);
    if (file->text && TEXT_FILES_END_LINES_WITH_CRLF) {
        for (std::size_t i = 0; i < bytes && file->error == FileError::none; ++i) {
            if (text[i] == '\n') put_byte(file, '\r');
            put_byte(file, text[i]);
        }
    } else {
        put_bytes(file, text, bytes);
    }
    return file->error == FileError::none;
}

bool atomic_print(AtomicFile* file, const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    if (length < 0) {
        if (file != nullptr) remember(file, FileError::invalid);
        return false;
    }
    if (static_cast<std::size_t>(length) < sizeof(small)) return atomic_write(file, small, length);
    std::string large(static_cast<std::size_t>(length), '\0');
    va_start(args, format);
    std::vsnprintf(large.data(), large.size() + 1, format, args);
    va_end(args);
    return atomic_write(file, large.data(), large.size());
}

int commit(AtomicFile* file) {
    if (file == nullptr) {
        errno = EINVAL;
        return -1;
    }
    flush_buffer(file);
    if (file->error == FileError::none) remember(file, file_flush_to_disk(file->file));
    remember(file, file_close(file->file));
    if (file->error != FileError::none) return finish(file, file->error);
    return finish(file, replace_with_retries(file->temp_path, file->final_path));
}

void abort(AtomicFile* file) {
    if (file == nullptr) return;
    file_close(file->file);
    file_delete(file->temp_path);
    release_slot(file);
}

bool save_file(const std::string& path, const void* data, std::size_t length) {
    AtomicFile* file = open_atomic(path, "wb");
    if (file == nullptr) return false;
    atomic_write(file, data, length);
    return commit(file) == 0;
}
