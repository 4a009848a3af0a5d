// Stack walks and module names for crash and hang reports on Windows.
// The walk uses the unwind data of each function (RtlLookupFunctionEntry,
// RtlVirtualUnwind), as the system's own exception dispatch does. A
// module's name comes from the memory manager (VirtualQuery for the
// image's base, the mapped file's name), which takes no loader lock; the
// loader's name is asked only when that gives nothing.
#include "platform/win32/stack_walk.h"

#include <dbghelp.h>
#include <psapi.h>

#include "platform/fixed_text.h"
#include "platform/module_where.h"

namespace {

constexpr DWORD MODULE_PATH_MAX = 1024;

// THREAD_BASIC_INFORMATION of NtQueryInformationThread (class 0).
struct ThreadBasicInformation {
    LONG exit_status;
    PVOID teb_base;
    PVOID client_process;
    PVOID client_thread;
    ULONG_PTR affinity;
    LONG priority;
    LONG base_priority;
};
using NtQueryInformationThreadFn = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);

NtQueryInformationThreadFn g_query_thread = nullptr;

bool in_bounds(ULONG_PTR address, const StackBounds& bounds) {
    return address >= bounds.low && address + sizeof(DWORD64) <= bounds.high &&
           address % sizeof(DWORD64) == 0;
}

}  // namespace

StackBounds current_thread_stack() {
    StackBounds bounds;
    GetCurrentThreadStackLimits(&bounds.low, &bounds.high);
    return bounds;
}

void stack_walk_prepare() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll != nullptr && g_query_thread == nullptr)
        g_query_thread = reinterpret_cast<NtQueryInformationThreadFn>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationThread")));
}

bool other_thread_stack(HANDLE thread, StackBounds& bounds) {
    ThreadBasicInformation info{};
    if (g_query_thread == nullptr || g_query_thread(thread, 0, &info, sizeof info, nullptr) != 0 ||
        info.teb_base == nullptr)
        return false;
    const NT_TIB* tib = static_cast<const NT_TIB*>(info.teb_base);
    bounds = StackBounds{reinterpret_cast<ULONG_PTR>(tib->StackLimit),
                         reinterpret_cast<ULONG_PTR>(tib->StackBase)};
    return bounds.low < bounds.high;
}

namespace {

constexpr int RETURN_ADDRESS_SEARCH =
    8;  // slots above the stack pointer searched in a frame without unwind data

bool is_code(std::uint64_t address) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info) != sizeof info) return false;
    constexpr DWORD EXECUTABLE =
        PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return info.State == MEM_COMMIT && (info.Protect & EXECUTABLE) != 0;
}

// A function without unwind data (a leaf, or a hand-written helper such as
// the stack probe) may have pushed a few registers: its return address is
// the first slot at the stack pointer that points into code.
bool unwind_without_data(CONTEXT& context, const StackBounds& bounds) {
    for (int slot = 0; slot < RETURN_ADDRESS_SEARCH; ++slot) {
        const ULONG_PTR at = context.Rsp + slot * sizeof(DWORD64);
        if (!in_bounds(at, bounds)) return false;
        const DWORD64 value = *reinterpret_cast<const DWORD64*>(at);
        if (is_code(value)) {
            context.Rip = value;
            context.Rsp = at + sizeof(DWORD64);
            return true;
        }
    }
    return false;
}

}  // namespace

int walk_stack(const CONTEXT& start, const StackBounds& bounds, std::uint64_t* addresses, int max) {
    CONTEXT context = start;
    int count = 0;
    while (count < max && context.Rip != 0) {
        // The first address is where it happened, code or not; after it
        // only return addresses into code are followed.
        if (count > 0 && !is_code(context.Rip)) break;
        addresses[count++] = context.Rip;
        if (!in_bounds(context.Rsp, bounds)) break;
        DWORD64 image_base = 0;
        PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
        if (function != nullptr) {
            PVOID handler_data = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                             &establisher, nullptr);
        } else if (!unwind_without_data(context, bounds)) {
            break;
        }
    }
    return count;
}

void module_where(std::uint64_t address, char* out, std::size_t size) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info) == sizeof info &&
        info.Type == MEM_IMAGE && info.AllocationBase != nullptr) {
        wchar_t wide[MODULE_PATH_MAX];
        DWORD length = GetMappedFileNameW(GetCurrentProcess(), info.AllocationBase, wide, MODULE_PATH_MAX);
        if (length == 0)
            length = GetModuleFileNameW(static_cast<HMODULE>(info.AllocationBase), wide, MODULE_PATH_MAX);
        if (length > 0 && length < MODULE_PATH_MAX) {
            // Only the name after the last separator is shown.
            DWORD name_start = 0;
            for (DWORD i = 0; i < length; ++i)
                if (wide[i] == L'\\' || wide[i] == L'/') name_start = i + 1;
            char name[MODULE_PATH_MAX];
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, wide + name_start, static_cast<int>(length - name_start),
                                    name, sizeof name - 1, nullptr, nullptr);
            if (bytes > 0) {
                name[bytes] = '\0';
                format_module_where(out, size, name,
                                    address - reinterpret_cast<std::uint64_t>(info.AllocationBase));
                return;
            }
        }
    }
    format_address_where(out, size, address);
}

void fill_frames(CrashRecord& record, const std::uint64_t* addresses, int count) {
    record.frame_count = 0;
    for (int i = 0; i < count && i < CRASH_FRAMES_MAX; ++i)
        module_where(addresses[i], record.frames[record.frame_count++], CRASH_FRAME_MAX + 1);
}

void write_minidump(const char* name, DWORD thread_id, EXCEPTION_POINTERS* exception) {
    CrashFile file;
    if (crash_file_create_new(name, file) != CrashFileResult::ok) return;
    MINIDUMP_EXCEPTION_INFORMATION information{thread_id, exception, FALSE};
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), reinterpret_cast<HANDLE>(file.os),
                      MiniDumpNormal, exception != nullptr ? &information : nullptr, nullptr, nullptr);
    crash_file_close(file);
}
