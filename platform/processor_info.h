// What the operating system says about the processors, the memory and
// itself, as plain records for the portable logic (speedtest/ builds the
// core table, the thread texts and the system description from them).
// One implementation in platform/win32 (GetLogicalProcessorInformationEx,
// the registry, RtlGetVersion, GlobalMemoryStatusEx), one in platform/posix
// (sysfs, /proc, CPUID, uname).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One physical core: its processor group, the mask of its logical
// processors within the group, and whether it runs two threads (SMT).
struct ProcessorCoreRecord {
    std::uint16_t group = 0;
    std::uint64_t mask = 0;
    bool smt = false;
};

struct NumaNodeRecord {
    std::uint32_t node = 0;
    std::uint16_t group = 0;
    std::uint64_t mask = 0;
};

struct ProcessorLayout {
    std::vector<ProcessorCoreRecord> cores;  // in the order the system reports them
    int packages = 0;                        // sockets
    std::vector<NumaNodeRecord> numa_nodes;
    std::uint64_t l1_data_bytes = 0;  // one cache of each level (0: unknown)
    std::uint64_t l2_bytes = 0;
    std::uint64_t l3_bytes = 0;
    int l3_count = 0;
    bool caches_known = false;
};

// The layout as the system reports it; false (and an empty layout) when it
// cannot be read.
bool read_processor_layout(ProcessorLayout& layout);

// The number of processor groups with active processors (POSIX: the
// processors in runs of 64 by number, as Windows groups them); all groups
// together are logical_processor_count() of platform/platform.h.
int active_processor_group_count();
// Active logical processors of one group (0 for a group that does not exist).
int active_processors_in_group(int group);

// The processor's name as the system stores it (UTF-8, untrimmed); empty
// when it cannot be read. The rated clock in MHz, 0 when unknown.
std::string processor_name_text();
std::uint32_t processor_rated_mhz();

struct OsVersion {
    std::string product;          // "Windows 11 Pro"; empty when missing
    std::string display_version;  // "23H2"; empty when missing
    std::uint32_t build = 0;      // 0 when unavailable
};
OsVersion read_os_version();

struct MemoryStatus {
    std::uint64_t total_bytes = 0;
    std::uint64_t available_bytes = 0;
};
// false when the system does not say.
bool read_memory_status(MemoryStatus& status);
// Free memory of one NUMA node in bytes, 0 when unknown.
std::uint64_t numa_node_free_bytes(std::uint32_t node);
