// Files on the crash path on Windows. Creating a file by its path
// allocates from the process heap (the path is converted to the system's
// form there), which may be broken or locked by the crashed thread. So the
// crash folder is opened once, before any crash, and each report file is
// created in it by a name relative to that handle (NtCreateFile), which
// needs no heap. Without the handle the full path is tried instead.
#include <windows.h>
#include <winternl.h>

#include "platform/crash_capture.h"
#include "platform/fixed_text.h"

namespace {

// With FILE_CREATE this status means the name is taken. It maps to exists rather than failed, so
// crash_file_create_new does not go on to the path route.
constexpr NTSTATUS NAME_COLLISION = static_cast<NTSTATUS>(0xC0000035);  // STATUS_OBJECT_NAME_COLLISION
constexpr ULONG CREATE_ONLY_NEW = 2;                                    // FILE_CREATE
constexpr ULONG SYNCHRONOUS_NON_DIRECTORY =
    0x20 | 0x40;  // FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE
// In wide units, with one kept back, so a name may have at most 63 characters. Longer names fail.
constexpr std::size_t NAME_MAX_UNITS = 64;

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

// These are all set by crash_folder_prepare before any crash and only read on the crash path.
char g_folder[CRASH_PATH_MAX] = {};
wchar_t g_wide_folder[CRASH_PATH_MAX] = {};
HANDLE g_folder_handle = INVALID_HANDLE_VALUE;
NtCreateFileFn g_create_file = nullptr;

// Each folder after the drive or share in turn; existing ones are fine.
bool make_folders(wchar_t* wide) {
    // A separator after the first character, unless it follows a colon or a backslash, ends a
    // folder to create. For C:\a\b the backslash after C: is skipped, C:\a is created, and then
    // C:\a\b at the end. Failures along the way are ignored; only the final check decides.
    for (int i = 0; wide[i] != L'\0'; ++i) {
        if ((wide[i] == L'\\' || wide[i] == L'/') && i > 0 && wide[i - 1] != L':' && wide[i - 1] != L'\\') {
            const wchar_t kept = wide[i];
            // The string is cut at the separator for the call and restored right after, so the
            // caller's buffer ends unchanged.
            wide[i] = L'\0';
            CreateDirectoryW(wide, nullptr);
            wide[i] = kept;
        }
    }
    CreateDirectoryW(wide, nullptr);
    const DWORD attributes = GetFileAttributesW(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CrashFileResult create_in_folder(const char* name, CrashFile& file) {
    wchar_t wide_name[NAME_MAX_UNITS];
    std::size_t units = 0;
    // Each byte is copied as one UTF-16 unit by its value, with no UTF-8 decoding.
    for (; name[units] != '\0'; ++units) {
        if (units + 1 >= NAME_MAX_UNITS) return CrashFileResult::failed;
        wide_name[units] = static_cast<unsigned char>(name[units]);
    }
    // Both lengths are in bytes, and no terminator is needed: 10 characters give 20.
    UNICODE_STRING object_name{static_cast<USHORT>(units * sizeof(wchar_t)),
                               static_cast<USHORT>(units * sizeof(wchar_t)), wide_name};
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, g_folder_handle, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    // FILE_CREATE makes the call fail on an existing file instead of opening it. Read sharing lets
    // the report be read while it is being written.
    const NTSTATUS result = g_create_file(&handle, GENERIC_WRITE | SYNCHRONIZE, &attributes, &status, nullptr,
                                          FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ, CREATE_ONLY_NEW,
                                          SYNCHRONOUS_NON_DIRECTORY, nullptr, 0);
    if (result == NAME_COLLISION) return CrashFileResult::exists;
    // Negative NTSTATUS values are errors.
    if (result < 0) return CrashFileResult::failed;
    file.os = reinterpret_cast<std::intptr_t>(handle);
    return CrashFileResult::ok;
}

CrashFileResult create_by_path(const char* name, CrashFile& file) {
    wchar_t path[CRASH_PATH_MAX];
    std::size_t at = 0;
    for (; g_wide_folder[at] != L'\0'; ++at) path[at] = g_wide_folder[at];
    // The folder chain is created again on each call, so a folder removed since
    // crash_folder_prepare is restored. An empty folder path fails.
    if (at == 0 || !make_folders(path)) return CrashFileResult::failed;
    path[at++] = L'\\';
    for (std::size_t i = 0; name[i] != '\0'; ++i) {
        // One unit is kept for the terminator, so a path that would fill CRASH_PATH_MAX fails.
        if (at + 1 >= CRASH_PATH_MAX) return CrashFileResult::failed;
        path[at++] = static_cast<unsigned char>(name[i]);
    }
    path[at] = L'\0';
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS
                   ? CrashFileResult::exists
                   : CrashFileResult::failed;
    file.os = reinterpret_cast<std::intptr_t>(handle);
    return CrashFileResult::ok;
}

}  // namespace

bool crash_folder_prepare(const char* folder) {
    // A repeated call drops the old handle first. Until this call succeeds, files can only be made
    // by path.
    if (g_folder_handle != INVALID_HANDLE_VALUE) CloseHandle(g_folder_handle);
    g_folder_handle = INVALID_HANDLE_VALUE;
    FixedText t(g_folder, sizeof g_folder);
    t.append(folder);
    // A folder that is too long for the buffer or is not valid UTF-8 leaves both copies empty, so
    // create_by_path then fails at once.
    if (t.cut ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, folder, -1, g_wide_folder, CRASH_PATH_MAX) <= 0) {
        g_folder[0] = '\0';
        g_wide_folder[0] = L'\0';
        return false;
    }
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll != nullptr)
        g_create_file =
            reinterpret_cast<NtCreateFileFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtCreateFile")));
    // make_folders edits its argument while it works, so it gets a copy.
    wchar_t path[CRASH_PATH_MAX];
    for (std::size_t i = 0; i < CRASH_PATH_MAX; ++i)
        if ((path[i] = g_wide_folder[i]) == L'\0') break;
    // Without NtCreateFile no folder handle is opened, and every file is made by its full path.
    if (!make_folders(path) || g_create_file == nullptr) return false;
    // Shared for deleting too, so the folder never stands in the user's way.
    g_folder_handle = CreateFileW(g_wide_folder, FILE_LIST_DIRECTORY | FILE_ADD_FILE | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return g_folder_handle != INVALID_HANDLE_VALUE;
}

const char* crash_folder_path() {
    return g_folder;
}

CrashFileResult crash_file_create_new(const char* name, CrashFile& file) {
    if (g_folder_handle != INVALID_HANDLE_VALUE) {
        const CrashFileResult result = create_in_folder(name, file);
        // Only failed falls through to the path route, which is also the route when no folder
        // handle exists.
        if (result != CrashFileResult::failed) return result;
    }
    return create_by_path(name, file);
}

bool crash_file_write(CrashFile file, const void* data, std::size_t bytes) {
    HANDLE handle = reinterpret_cast<HANDLE>(file.os);
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        // WriteFile takes a DWORD count, so data goes in pieces of at most 0x10000000 bytes. For
        // example, 0x28000000 bytes are written as 0x10000000, 0x10000000 and 0x08000000.
        const DWORD chunk = bytes > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes);
        DWORD written = 0;
        // A write that reports zero bytes counts as a failure, so the loop cannot spin.
        if (!WriteFile(handle, at, chunk, &written, nullptr) || written == 0) return false;
        at += written;
        bytes -= written;
    }
    return true;
}

void crash_file_close(CrashFile& file) {
    // -1 marks the file as closed, so a second close does nothing.
    if (file.os != -1) CloseHandle(reinterpret_cast<HANDLE>(file.os));
    file.os = -1;
}
