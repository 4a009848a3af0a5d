// The processor layout, name, clock, Windows version and memory from the
// system: GetLogicalProcessorInformationEx (cores, packages, NUMA nodes,
// caches), the registry's processor key (name and rated clock) and
// Windows NT key (product name and display version), RtlGetVersion (the
// build, looked up in ntdll.dll at run time), GlobalMemoryStatusEx and
// GetNumaAvailableMemoryNodeEx. Nothing else is read from the registry.
#include "platform/processor_info.h"

#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

const wchar_t* const PROCESSOR_KEY = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
const wchar_t* const VERSION_KEY = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr DWORD REGISTRY_TEXT_MAX = 512;  // characters

std::string to_utf8(const wchar_t* text) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return {};
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), count, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(count - 1));
    return utf8;
}

std::string registry_text(const wchar_t* key, const wchar_t* value) {
    wchar_t buffer[REGISTRY_TEXT_MAX];
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS)
        return {};
    buffer[REGISTRY_TEXT_MAX - 1] = 0;
    return to_utf8(buffer);
}

// The records of one relationship, in the order the system gives them;
// null (and size 0) when the call fails.
std::unique_ptr<unsigned char[]> query(LOGICAL_PROCESSOR_RELATIONSHIP relation, DWORD& bytes) {
    bytes = 0;
    GetLogicalProcessorInformationEx(relation, nullptr, &bytes);
    if (bytes == 0) return nullptr;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[bytes]);
    if (!buffer ||
        !GetLogicalProcessorInformationEx(
            relation, reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.get()), &bytes)) {
        bytes = 0;
        return nullptr;
    }
    return buffer;
}

template <typename Visit>
void walk(const unsigned char* buffer, DWORD bytes, Visit visit) {
    for (DWORD at = 0; at + sizeof(DWORD) * 2 <= bytes;) {
        const auto* entry = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer + at);
        if (entry->Size == 0 || at + entry->Size > bytes) break;
        visit(*entry);
        at += entry->Size;
    }
}

void read_cache(ProcessorLayout& layout, const CACHE_RELATIONSHIP& cache) {
    const bool data = cache.Type == CacheData || cache.Type == CacheUnified;
    if (!data) return;
    layout.caches_known = true;
    if (cache.Level == 1) layout.l1_data_bytes = cache.CacheSize;
    if (cache.Level == 2) layout.l2_bytes = cache.CacheSize;
    if (cache.Level == 3) {
        layout.l3_bytes = cache.CacheSize;
        ++layout.l3_count;
    }
}

}  // namespace

bool read_processor_layout(ProcessorLayout& layout) {
    layout = ProcessorLayout{};
    DWORD bytes = 0;
    const auto cores = query(RelationProcessorCore, bytes);
    if (!cores) return false;
    walk(cores.get(), bytes, [&](const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX& e) {
        if (e.Relationship != RelationProcessorCore || e.Processor.GroupCount < 1) return;
        ProcessorCoreRecord core;
        core.group = e.Processor.GroupMask[0].Group;
        core.mask = e.Processor.GroupMask[0].Mask;
        core.smt = (e.Processor.Flags & LTP_PC_SMT) != 0;
        layout.cores.push_back(core);
    });
    const auto all = query(RelationAll, bytes);
    if (all) {
        walk(all.get(), bytes, [&](const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX& e) {
            if (e.Relationship == RelationProcessorPackage) {
                ++layout.packages;
            } else if (e.Relationship == RelationNumaNode) {
                NumaNodeRecord node;
                node.node = e.NumaNode.NodeNumber;
                node.group = e.NumaNode.GroupMask.Group;
                node.mask = e.NumaNode.GroupMask.Mask;
                layout.numa_nodes.push_back(node);
            } else if (e.Relationship == RelationCache) {
                read_cache(layout, e.Cache);
            }
        });
    }
    return !layout.cores.empty();
}

int active_processor_group_count() {
    const WORD groups = GetActiveProcessorGroupCount();
    return groups < 1 ? 1 : static_cast<int>(groups);
}

int active_processors_in_group(int group) {
    if (group < 0 || group > 0xFFFF) return 0;
    return static_cast<int>(GetActiveProcessorCount(static_cast<WORD>(group)));
}

std::string processor_name_text() {
    return registry_text(PROCESSOR_KEY, L"ProcessorNameString");
}

std::uint32_t processor_rated_mhz() {
    DWORD mhz = 0;
    DWORD bytes = sizeof mhz;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, PROCESSOR_KEY, L"~MHz", RRF_RT_REG_DWORD, nullptr, &mhz, &bytes) !=
        ERROR_SUCCESS)
        return 0;
    return mhz;
}

OsVersion read_os_version() {
    OsVersion v;
    v.product = registry_text(VERSION_KEY, L"ProductName");
    v.display_version = registry_text(VERSION_KEY, L"DisplayVersion");
    using RtlGetVersionRoutine = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto rtl_get_version = ntdll != nullptr
                                     ? reinterpret_cast<RtlGetVersionRoutine>(
                                           reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (rtl_get_version != nullptr && rtl_get_version(&info) == 0) v.build = info.dwBuildNumber;
    return v;
}

bool read_memory_status(MemoryStatus& status) {
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) return false;
    status.total_bytes = memory.ullTotalPhys;
    status.available_bytes = memory.ullAvailPhys;
    return true;
}

std::uint64_t numa_node_free_bytes(std::uint32_t node) {
    ULONGLONG bytes = 0;
    if (node > 0xFFFF || !GetNumaAvailableMemoryNodeEx(static_cast<USHORT>(node), &bytes)) return 0;
    return bytes;
}
