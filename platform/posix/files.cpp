// The file layer on POSIX. The atomic replacement is rename(2) of a file
// created exclusively and fsync'ed, followed by an fsync of the folder so the
// new name survives a power loss. Errors are the system's own errno values,
// folded onto the few the callers distinguish.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

FileError from_errno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::not_found;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::access;
        case EEXIST:
            return FileError::exists;
        case ENOSPC:
        case EDQUOT:
            return FileError::no_space;
        case EINVAL:
            return FileError::invalid;
        default:
            return FileError::io;
    }
}

FileError last_error() {
    return from_errno(errno);
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename is durable only once the folder holding the new name is flushed.
FileError flush_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return last_error();
    FileError result = ::fsync(fd) == 0 ? FileError::none : last_error();
    ::close(fd);
    return result;
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p for the XDG data root; the XDG rules ask for private folders.
void make_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

FileError write_all(int fd, const void* data, std::size_t bytes) {
    const char* next = static_cast<const char*>(data);
    while (bytes > 0) {
        ssize_t written = ::write(fd, next, bytes);
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        next += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return FileError::none;
}

}  // namespace

FileError file_create_new(const std::string& path, FileHandle& file) {
    FileError fault;
    if (file_fault_fires(FileStep::create, fault)) return fault;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    file.os = fd;
    return FileError::none;
}

FileError file_open_read(const std::string& path, FileHandle& file) {
    FileError fault;
    if (file_fault_fires(FileStep::open_read, fault)) return fault;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return last_error();
    file.os = fd;
    return FileError::none;
}

FileError file_write(FileHandle file, const void* data, std::size_t bytes) {
    FileError fault;
    if (file_fault_fires(FileStep::write, fault)) return fault;
    return write_all(static_cast<int>(file.os), data, bytes);
}

FileError file_read(FileHandle file, void* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    FileError fault;
    if (file_fault_fires(FileStep::read, fault)) return fault;
    for (;;) {
        ssize_t count = ::read(static_cast<int>(file.os), buffer, capacity);
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return FileError::none;
        }
        if (errno != EINTR) return last_error();
    }
}

FileError file_flush_to_disk(FileHandle file) {
    FileError fault;
    if (file_fault_fires(FileStep::flush, fault)) return fault;
    return ::fsync(static_cast<int>(file.os)) == 0 ? FileError::none : last_error();
}

FileError file_close(FileHandle& file) {
    if (!file_is_open(file)) return FileError::invalid;
    // Linux releases the descriptor even when close reports EINTR, so the
    // handle is closed whatever the answer.
    int result = ::close(static_cast<int>(file.os));
    int error = errno;
    file.os = -1;
    FileError fault;
    if (file_fault_fires(FileStep::close, fault)) return fault;
    return result == 0 || error == EINTR ? FileError::none : from_errno(error);
}

FileError file_replace(const std::string& from, const std::string& to) {
    FileError fault;
    if (file_fault_fires(FileStep::replace, fault)) return fault;
    if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
    // The file is already in place: a folder that cannot be flushed leaves it
    // whole, only perhaps not yet durable, so the replacement stands.
    flush_folder(folder_of(to));
    return FileError::none;
}

FileError file_delete(const std::string& path) {
    FileError fault;
    if (file_fault_fires(FileStep::remove, fault)) return fault;
    return ::unlink(path.c_str()) == 0 ? FileError::none : last_error();
}

FileError file_append(const std::string& path, const void* data, std::size_t bytes) {
    FileError fault;
    if (file_fault_fires(FileStep::append, fault)) return fault;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    FileError result = write_all(fd, data, bytes);
    ::close(fd);
    return result;
}

std::int64_t file_size(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

bool make_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST && is_folder(path);
}

bool folder_exists(const std::string& path) {
    return is_folder(path);
}

std::vector<std::string> folder_file_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        struct stat info {};
        if (::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

FileError file_probe_create(const std::string& path) {
    FileError fault;
    if (file_fault_fires(FileStep::create, fault)) return fault;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return last_error();
    ::unlink(path.c_str());
    ::close(fd);
    return FileError::none;
}

FileError file_lock_try(const std::string& path, FileHandle& lock) {
    FileError fault;
    if (file_fault_fires(FileStep::lock, fault)) return fault;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    // flock belongs to the open file: a second open, even in this process,
    // waits for the first to be closed.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        FileError error = errno == EWOULDBLOCK ? FileError::access : last_error();
        ::close(fd);
        return error;
    }
    lock.os = fd;
    return FileError::none;
}

void file_unlock(FileHandle& lock) {
    if (!file_is_open(lock)) return;
    ::close(static_cast<int>(lock.os));
    lock.os = -1;
}

std::string app_data_root() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string root;
    if (xdg != nullptr && xdg[0] == '/') {
        root = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return {};
        root = std::string(home) + "/.local/share";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    make_folders(root);
    return root;
}

std::string temp_folder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::uint64_t current_process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

// The native build has no file browser to show; callers log that it was skipped.
bool on_users_own_desktop() {
    return false;
}

bool start_file_browser(void*, const std::string&) {
    return false;
}
