// The multi-line description of the whole computer for the About box, the
// diagnostic report and the support bundle (English in every language, at
// most 4,096 characters), made from facts gathered once so that any set of
// facts can be described.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/processor_info.h"

constexpr std::size_t SYSTEM_DESCRIPTION_MAX = 4096;  // UTF-16 units, the terminating zero included

struct GraphicsCardFacts {
    std::string name;
    std::string vendor;
    std::string version;
    unsigned compute_units = 0;
    unsigned mhz = 0;
    std::uint64_t memory_bytes = 0;
    bool in_use = false;
};

struct SystemFacts {
    OsVersion os;
    std::string processor;  // cpu_name()
    std::uint32_t rated_mhz = 0;
    bool layout_known = false;
    ProcessorLayout layout;
    int logical = 0;                             // all groups
    std::vector<int> group_processors;           // active processors of each group
    std::vector<std::uint64_t> numa_free_bytes;  // beside layout.numa_nodes; 0 unknown
    bool memory_known = false;
    MemoryStatus memory;
    std::vector<GraphicsCardFacts> cards;  // the OpenCL devices (none in this version)
    bool avx2 = false;
    bool avx512f = false;
    bool avx512_ifma = false;  // AVX-512F and IFMA
    int fastest_32bit = 3;     // fastest_method of sizes 0 and 2
    int fastest_64bit = 3;
};

// Reads this machine (and times the fastest methods if not done yet).
SystemFacts gather_system_facts();
// The text, line by line in a fixed order; a line that would not fit is left out.
std::string system_description(const SystemFacts& facts);
std::string system_description();
