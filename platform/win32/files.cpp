// The file layer on Windows. Paths arrive as UTF-8 and are converted to
// UTF-16 for the W functions. The atomic replacement is a rename with POSIX
// semantics where the system has it (so readers holding the old file open
// with delete sharing never block it), else MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH; both return only once
// the new name is on the disk. Windows errors are mapped to POSIX numbers:
// not found -> ENOENT, access denied / sharing / lock violation -> EACCES,
// disk full -> ENOSPC, exists -> EEXIST, anything else -> EIO.
#include "platform/files.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

namespace {

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
    if (count <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), count);
    return wide;
}

std::string narrow(const wchar_t* text, int length) {
    if (length <= 0) return {};
    int count = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

FileError from_windows(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileError::not_found;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileError::access;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileError::no_space;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileError::exists;
        default:
            return FileError::io;
    }
}

FileError last_error() {
    return from_windows(GetLastError());
}

HANDLE handle_of(FileHandle file) {
    return reinterpret_cast<HANDLE>(file.os);
}

FileHandle wrap(HANDLE handle) {
    return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

// A path that is not valid UTF-8 names no file.
bool to_wide_path(const std::string& path, std::wstring& wide) {
    wide = widen(path);
    return !wide.empty();
}

FileError open_file(const std::string& path, DWORD access, DWORD share, DWORD disposition, FileHandle& file) {
    std::wstring wide;
    if (!to_wide_path(path, wide)) return FileError::not_found;
    HANDLE handle =
        CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    file = wrap(handle);
    return FileError::none;
}

FileError write_all(FileHandle file, const void* data, std::size_t bytes) {
    const char* next = static_cast<const char*>(data);
    while (bytes > 0) {
        DWORD chunk = bytes > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes);
        DWORD written = 0;
        if (!WriteFile(handle_of(file), next, chunk, &written, nullptr)) return last_error();
        if (written == 0) return FileError::io;
        next += written;
        bytes -= written;
    }
    return FileError::none;
}

// The rename with POSIX semantics (Windows 10 1709 and later, on NTFS)
// replaces a file that readers hold open with delete sharing; the classic
// rename fails while any handle to the target is open. ERROR_CALL_NOT_IMPLEMENTED
// means the system or its file system does not offer it.
DWORD rename_replacing_open_target(const std::wstring& from, const std::wstring& to) {
    constexpr auto RENAME_INFO_EX = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx
    constexpr DWORD REPLACE_IF_EXISTS = 0x1, POSIX_SEMANTICS = 0x2;
    wchar_t full[MAX_PATH * 2];
    DWORD length = GetFullPathNameW(to.c_str(), MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2) return ERROR_CALL_NOT_IMPLEMENTED;
    HANDLE source = CreateFileW(from.c_str(), DELETE | GENERIC_WRITE | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) return ERROR_CALL_NOT_IMPLEMENTED;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = REPLACE_IF_EXISTS | POSIX_SEMANTICS;
    info->FileNameLength = length * sizeof(wchar_t);
    std::memcpy(info->FileName, full, length * sizeof(wchar_t));
    DWORD error = ERROR_SUCCESS;
    if (!SetFileInformationByHandle(source, RENAME_INFO_EX, info, static_cast<DWORD>(buffer.size()))) {
        error = GetLastError();
        if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
            error == ERROR_INVALID_FUNCTION)
            error = ERROR_CALL_NOT_IMPLEMENTED;
    } else {
        FlushFileBuffers(source);  // as MOVEFILE_WRITE_THROUGH: the new name reaches the disk
    }
    CloseHandle(source);
    return error;
}

}  // namespace

FileError file_create_new(const std::string& path, FileHandle& file) {
    FileError fault;
    if (file_fault_fires(FileStep::create, fault)) return fault;
    return open_file(path, GENERIC_WRITE, 0, CREATE_NEW, file);
}

FileError file_open_read(const std::string& path, FileHandle& file) {
    FileError fault;
    if (file_fault_fires(FileStep::open_read, fault)) return fault;
    // Sharing delete as well keeps a reader from blocking another writer's
    // atomic replacement of the file.
    return open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     OPEN_EXISTING, file);
}

FileError file_write(FileHandle file, const void* data, std::size_t bytes) {
    FileError fault;
    if (file_fault_fires(FileStep::write, fault)) return fault;
    return write_all(file, data, bytes);
}

FileError file_read(FileHandle file, void* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    FileError fault;
    if (file_fault_fires(FileStep::read, fault)) return fault;
    DWORD chunk = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    DWORD count = 0;
    if (!ReadFile(handle_of(file), buffer, chunk, &count, nullptr)) return last_error();
    got = count;
    return FileError::none;
}

FileError file_flush_to_disk(FileHandle file) {
    FileError fault;
    if (file_fault_fires(FileStep::flush, fault)) return fault;
    return FlushFileBuffers(handle_of(file)) ? FileError::none : last_error();
}

FileError file_close(FileHandle& file) {
    if (!file_is_open(file)) return FileError::invalid;
    BOOL closed = CloseHandle(handle_of(file));
    DWORD error = GetLastError();
    file.os = -1;
    FileError fault;
    if (file_fault_fires(FileStep::close, fault)) return fault;
    return closed ? FileError::none : from_windows(error);
}

FileError file_replace(const std::string& from, const std::string& to) {
    FileError fault;
    if (file_fault_fires(FileStep::replace, fault)) return fault;
    std::wstring wide_from, wide_to;
    if (!to_wide_path(from, wide_from) || !to_wide_path(to, wide_to)) return FileError::not_found;
    const DWORD renamed = rename_replacing_open_target(wide_from, wide_to);
    if (renamed == ERROR_SUCCESS) return FileError::none;
    if (renamed != ERROR_CALL_NOT_IMPLEMENTED) return from_windows(renamed);
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return FileError::none;
    return last_error();
}

FileError file_delete(const std::string& path) {
    FileError fault;
    if (file_fault_fires(FileStep::remove, fault)) return fault;
    std::wstring wide;
    if (!to_wide_path(path, wide)) return FileError::not_found;
    return DeleteFileW(wide.c_str()) ? FileError::none : last_error();
}

FileError file_append(const std::string& path, const void* data, std::size_t bytes) {
    FileError fault;
    if (file_fault_fires(FileStep::append, fault)) return fault;
    FileHandle file;
    FileError result =
        open_file(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, file);
    if (result != FileError::none) return result;
    result = write_all(file, data, bytes);
    CloseHandle(handle_of(file));
    return result;
}

std::int64_t file_size(const std::string& path) {
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!to_wide_path(path, wide) || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &info))
        return -1;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool make_folder(const std::string& path) {
    std::wstring wide;
    if (!to_wide_path(path, wide)) return false;
    if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folder_exists(const std::string& path) {
    std::wstring wide;
    if (!to_wide_path(path, wide)) return false;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> folder_file_names(const std::string& folder) {
    std::vector<std::string> names;
    std::wstring wide;
    if (!to_wide_path(folder, wide)) return names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(narrow(found.cFileName, static_cast<int>(wcslen(found.cFileName))));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

FileError file_probe_create(const std::string& path) {
    FileError fault;
    if (file_fault_fires(FileStep::create, fault)) return fault;
    std::wstring wide;
    if (!to_wide_path(path, wide)) return FileError::not_found;
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    CloseHandle(handle);
    return FileError::none;
}

// The open handle is the lock: no sharing keeps every other opener out
// (a sharing violation, or access denied while the closed file is still
// being deleted), and delete-on-close removes the file with the last handle,
// also when the process dies.
FileError file_lock_try(const std::string& path, FileHandle& lock) {
    FileError fault;
    if (file_fault_fires(FileStep::lock, fault)) return fault;
    std::wstring wide;
    if (!to_wide_path(path, wide)) return FileError::not_found;
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    lock = wrap(handle);
    return FileError::none;
}

void file_unlock(FileHandle& lock) {
    if (!file_is_open(lock)) return;
    CloseHandle(handle_of(lock));
    lock.os = -1;
}

// APPDATA when it is 1 to 199 characters long, else the shell's roaming
// application data folder (created when missing).
std::string app_data_root() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, 200);
    if (length >= 1 && length <= 199) return narrow(buffer, static_cast<int>(length));
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer) ==
        S_OK)
        return narrow(buffer, static_cast<int>(wcslen(buffer)));
    return {};
}

// GetTempPathW ends with a backslash; longer than 219 characters leaves no
// room for the names put after it.
std::string temp_folder() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > 219) return {};
    return narrow(buffer, static_cast<int>(length));
}

std::uint64_t current_process_id() {
    return GetCurrentProcessId();
}

// Automated tests run on other desktops (services, a test harness); only
// the interactive user's "Default" desktop gets Explorer windows.
bool on_users_own_desktop() {
    HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
    wchar_t name[64] = {};
    DWORD needed = 0;
    if (desktop == nullptr ||
        !GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof(name) - sizeof(wchar_t), &needed))
        return false;
    return CompareStringOrdinal(name, -1, L"Default", -1, TRUE) == CSTR_EQUAL;
}

// Explorer is started by its full path in the Windows folder: a bare
// "explorer.exe" would be looked up in the current folder and on PATH first.
bool start_file_browser(void*, const std::string& parameter) {
    wchar_t windows_folder[MAX_PATH + 1];
    UINT length = GetWindowsDirectoryW(windows_folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return false;
    std::wstring program = std::wstring(windows_folder, length) + L"\\explorer.exe";
    std::wstring command = L"\"" + program + L"\" " + widen(parameter);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
