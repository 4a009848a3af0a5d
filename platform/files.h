// The file-system part of the platform layer: the few file operations the
// atomic save, the whole-file reader, the diagnostic log and the data folder
// need, with paths in UTF-8 (the Windows implementation converts them to
// UTF-16). Errors come back as POSIX error numbers on every platform.
// One implementation in platform/win32, one in platform/posix.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
constexpr char PATH_SEPARATOR = '\\';
constexpr bool TEXT_FILES_END_LINES_WITH_CRLF = true;
#else
constexpr char PATH_SEPARATOR = '/';
constexpr bool TEXT_FILES_END_LINES_WITH_CRLF = false;
#endif

// The POSIX error numbers the file layer reports (the same values on
// Windows, where the system's own errors are mapped onto them).
enum class FileError : int {
    none = 0,
    not_found = 2,   // ENOENT
    io = 5,          // EIO: anything not listed here
    no_memory = 12,  // ENOMEM
    access = 13,     // EACCES: also a sharing or lock violation on Windows
    exists = 17,     // EEXIST
    invalid = 22,    // EINVAL
    no_space = 28,   // ENOSPC
};

struct FileHandle {
    std::intptr_t os = -1;  // a file descriptor, or a Windows HANDLE
};

inline bool file_is_open(const FileHandle& file) {
    return file.os != -1;
}

// Creates a new file for writing with exclusive access; fails with
// FileError::exists when the name is taken.
FileError file_create_new(const std::string& path, FileHandle& file);
// Opens an existing file for reading, sharing it with writers and with a
// replacement of the file by someone else.
FileError file_open_read(const std::string& path, FileHandle& file);
// Writes all bytes or fails.
FileError file_write(FileHandle file, const void* data, std::size_t bytes);
// Reads up to capacity bytes; got == 0 at end of file.
FileError file_read(FileHandle file, void* buffer, std::size_t capacity, std::size_t& got);
// Forces what was written to the disk.
FileError file_flush_to_disk(FileHandle file);
// Closes the file and marks the handle closed, whatever the result.
FileError file_close(FileHandle& file);
// Puts from in the place of to, replacing any file there in one step, and
// makes the new name durable (write-through on Windows, a flush of the
// folder on POSIX).
FileError file_replace(const std::string& from, const std::string& to);
FileError file_delete(const std::string& path);
// Appends the bytes to the file, creating it when missing; the file is
// shared for reading and writing while it is open.
FileError file_append(const std::string& path, const void* data, std::size_t bytes);
// Size in bytes of a regular file, or -1 when there is none (or it cannot be seen).
std::int64_t file_size(const std::string& path);
// Creates one folder; an existing folder is fine.
bool make_folder(const std::string& path);
bool folder_exists(const std::string& path);
// The names of the files (not folders) in folder, in no particular order;
// empty when there are none or the folder cannot be read.
std::vector<std::string> folder_file_names(const std::string& folder);
// Creates a new temporary file that nobody else may open and removes it
// again at once: whether files can be made there. The create step's faults apply.
FileError file_probe_create(const std::string& path);

// ---- Lock files ------------------------------------------------------------------
// One try at the lock file at path (created when missing): FileError::access
// while another handle, in this process or another, holds it. The lock is
// released by file_unlock or when the process ends, however it ends.
// Windows: the file opened with no sharing and deleted on close. POSIX: an
// exclusive flock on a file that is kept (removing it would let a third
// process lock a new file while the old one is still held).
FileError file_lock_try(const std::string& path, FileHandle& lock);
void file_unlock(FileHandle& lock);

// The user's per-user application data root: APPDATA (or the shell's
// roaming folder) on Windows, the XDG data folder elsewhere; empty when
// there is none.
std::string app_data_root();
// The temporary folder with its trailing separator; empty when there is
// none usable.
std::string temp_folder();
std::uint64_t current_process_id();

// True when the calling thread runs on the interactive user's own desktop,
// where it is right to open Explorer windows (false in automated tests and
// on platforms without a file browser).
bool on_users_own_desktop();
// Starts the system's file browser with the given parameter, e.g.
// /select,"C:\path\file". False when it could not be started.
bool start_file_browser(void* owner, const std::string& parameter);

// ---- Fault injection ----------------------------------------------------------
// Tests plan failures of single steps so that every error path of the
// callers can be driven on any platform. Each implementation asks
// file_fault_fires at the start of the step; a planned fault makes the step
// fail with its error without touching the file system (a close still
// closes the handle).
enum class FileStep : int {
    create,
    open_read,
    write,
    read,
    flush,
    close,
    replace,
    remove,
    append,
    lock,
    count
};

// The step fails count times after skip calls have passed.
void inject_file_fault(FileStep step, FileError error, int skip = 0, int count = 1);
void clear_file_faults();
bool file_fault_fires(FileStep step, FileError& error);
