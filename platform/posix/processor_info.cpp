// The processor layout, name, clock, system version and memory on Linux,
// from sysfs (/sys/devices/system/cpu and .../node), /proc/cpuinfo,
// /proc/meminfo, /etc/os-release and uname; where those say nothing (as in
// some virtual machines), the processor's brand string and the cache sizes
// from CPUID. Linux has no processor groups: the logical processors are
// grouped in runs of 64 by number, as Windows groups them, so a mask fits
// 64 bits.
#include "platform/processor_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define QUORVEL_X86 1
#endif

namespace {

constexpr int GROUP_SIZE = 64;
const char* const CPU_DIR = "/sys/devices/system/cpu/";
const char* const NODE_DIR = "/sys/devices/system/node/";

std::string read_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool read_number(const std::string& path, long long& value) {
    const std::string line = read_line(path);
    if (line.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(line.c_str(), &end, 10);
    return end != line.c_str();
}

// "0-3,8,10-11" -> 0 1 2 3 8 10 11
std::vector<int> parse_cpu_list(const std::string& list) {
    std::vector<int> cpus;
    std::stringstream parts(list);
    for (std::string part; std::getline(parts, part, ',');) {
        int first = 0, last = 0;
        if (std::sscanf(part.c_str(), "%d-%d", &first, &last) == 2) {
            for (int c = first; c <= last && c - first < 65536; ++c) cpus.push_back(c);
        } else if (std::sscanf(part.c_str(), "%d", &first) == 1) {
            cpus.push_back(first);
        }
    }
    return cpus;
}

std::vector<int> online_cpus() {
    std::vector<int> cpus = parse_cpu_list(read_line(std::string(CPU_DIR) + "online"));
    if (cpus.empty())
        for (int c = 0; c < logical_processor_count(); ++c) cpus.push_back(c);
    return cpus;
}

std::string cpu_path(int cpu, const char* leaf) {
    return std::string(CPU_DIR) + "cpu" + std::to_string(cpu) + "/" + leaf;
}

// A group and the mask of the listed processors that share the first one's group.
void group_mask(const std::vector<int>& cpus, std::uint16_t& group, std::uint64_t& mask) {
    group = static_cast<std::uint16_t>(cpus.empty() ? 0 : cpus.front() / GROUP_SIZE);
    mask = 0;
    for (int c : cpus)
        if (c / GROUP_SIZE == group) mask |= std::uint64_t{1} << (c % GROUP_SIZE);
}

void read_cores(ProcessorLayout& layout, const std::vector<int>& online) {
    std::set<std::string> seen;
    std::set<long long> packages;
    for (int cpu : online) {
        long long package = 0;
        if (read_number(cpu_path(cpu, "topology/physical_package_id"), package)) packages.insert(package);
        std::string siblings = read_line(cpu_path(cpu, "topology/core_cpus_list"));
        if (siblings.empty()) siblings = read_line(cpu_path(cpu, "topology/thread_siblings_list"));
        if (siblings.empty()) siblings = std::to_string(cpu);
        if (!seen.insert(std::to_string(package) + ":" + siblings).second) continue;
        std::vector<int> threads = parse_cpu_list(siblings);
        threads.erase(
            std::remove_if(threads.begin(), threads.end(),
                           [&](int c) { return std::find(online.begin(), online.end(), c) == online.end(); }),
            threads.end());
        ProcessorCoreRecord core;
        group_mask(threads, core.group, core.mask);
        core.smt = threads.size() >= 2;
        layout.cores.push_back(core);
    }
    layout.packages = static_cast<int>(packages.size());
}

void read_numa_nodes(ProcessorLayout& layout) {
    for (int node : parse_cpu_list(read_line(std::string(NODE_DIR) + "online"))) {
        const std::string dir = std::string(NODE_DIR) + "node" + std::to_string(node) + "/";
        const std::vector<int> cpus = parse_cpu_list(read_line(dir + "cpulist"));
        NumaNodeRecord record;
        record.node = static_cast<std::uint32_t>(node);
        group_mask(cpus, record.group, record.mask);
        layout.numa_nodes.push_back(record);
    }
}

// "48K", "1024K", "32M" -> bytes
std::uint64_t parse_size(const std::string& text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (*end == 'K') return value << 10;
    if (*end == 'M') return value << 20;
    if (*end == 'G') return value << 30;
    return value;
}

bool read_sysfs_caches(ProcessorLayout& layout, const std::vector<int>& online) {
    std::set<std::string> l3_sets;
    bool any = false;
    for (int cpu : online) {
        for (int index = 0; index < 16; ++index) {
            const std::string dir = cpu_path(cpu, "cache/index") + std::to_string(index) + "/";
            long long level = 0;
            if (!read_number(dir + "level", level)) break;
            const std::string type = read_line(dir + "type");
            const std::uint64_t size = parse_size(read_line(dir + "size"));
            any = true;
            if (level == 1 && type == "Data") layout.l1_data_bytes = size;
            if (level == 2 && type != "Instruction") layout.l2_bytes = size;
            if (level == 3 && type != "Instruction") {
                layout.l3_bytes = size;
                l3_sets.insert(read_line(dir + "shared_cpu_list"));
            }
        }
    }
    layout.l3_count = static_cast<int>(l3_sets.size());
    return any;
}

#ifdef QUORVEL_X86
// CPUID's deterministic cache parameters: leaf 4 (Intel) or 0x8000001D (AMD).
bool read_cpuid_caches(ProcessorLayout& layout, int online) {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __get_cpuid(0, &eax, &ebx, &ecx, &edx);
    const bool amd = ebx == 0x68747541;  // "Auth"
    const unsigned leaf = amd ? 0x8000001D : 4;
    if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf) return false;
    bool any = false;
    for (unsigned sub = 0; sub < 16; ++sub) {
        __cpuid_count(leaf, sub, eax, ebx, ecx, edx);
        const unsigned type = eax & 31;  // 1 data, 2 instruction, 3 unified
        if (type == 0) break;
        const unsigned level = (eax >> 5) & 7;
        const std::uint64_t size = std::uint64_t{(ebx >> 22) + 1} * (((ebx >> 12) & 0x3FF) + 1) *
                                   ((ebx & 0xFFF) + 1) * (std::uint64_t{ecx} + 1);
        const int sharing = static_cast<int>(((eax >> 14) & 0xFFF) + 1);
        any = true;
        if (level == 1 && type == 1) layout.l1_data_bytes = size;
        if (level == 2 && type != 2) layout.l2_bytes = size;
        if (level == 3 && type != 2) {
            layout.l3_bytes = size;
            layout.l3_count = (online + sharing - 1) / sharing;
        }
    }
    return any;
}

std::string cpuid_brand() {
    unsigned regs[12] = {};
    if (__get_cpuid_max(0x80000000u, nullptr) < 0x80000004u) return {};
    for (unsigned i = 0; i < 3; ++i)
        __get_cpuid(0x80000002u + i, &regs[4 * i], &regs[4 * i + 1], &regs[4 * i + 2], &regs[4 * i + 3]);
    char brand[49] = {};
    std::memcpy(brand, regs, 48);
    return brand;
}
#else
bool read_cpuid_caches(ProcessorLayout&, int) {
    return false;
}
std::string cpuid_brand() {
    return {};
}
#endif

// The value after "key :" of the first /proc/cpuinfo line that starts with key.
std::string cpuinfo_value(const char* key) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) return line.substr(colon + 1);
    }
    return {};
}

}  // namespace

bool read_processor_layout(ProcessorLayout& layout) {
    layout = ProcessorLayout{};
    const std::vector<int> online = online_cpus();
    read_cores(layout, online);
    read_numa_nodes(layout);
    layout.caches_known =
        read_sysfs_caches(layout, online) || read_cpuid_caches(layout, static_cast<int>(online.size()));
    return !layout.cores.empty();
}

int active_processor_group_count() {
    std::set<int> groups;
    for (int cpu : online_cpus()) groups.insert(cpu / GROUP_SIZE);
    return std::max<int>(1, static_cast<int>(groups.size()));
}

int active_processors_in_group(int group) {
    int count = 0;
    for (int cpu : online_cpus()) count += cpu / GROUP_SIZE == group ? 1 : 0;
    return count;
}

// The name the kernel recorded at start (as Windows keeps it in the
// registry), or the processor's own brand string when it recorded none.
std::string processor_name_text() {
    std::string name = cpuinfo_value("model name");
    if (name.find_first_not_of(" \t") == std::string::npos) name = cpuid_brand();
    return name;
}

std::uint32_t processor_rated_mhz() {
    long long khz = 0;
    if (read_number(cpu_path(0, "cpufreq/base_frequency"), khz) && khz > 0)
        return static_cast<std::uint32_t>(khz / 1000);
    if (read_number(cpu_path(0, "cpufreq/cpuinfo_max_freq"), khz) && khz > 0)
        return static_cast<std::uint32_t>(khz / 1000);
    const double mhz = std::atof(cpuinfo_value("cpu MHz").c_str());
    return mhz > 0 ? static_cast<std::uint32_t>(mhz + 0.5) : 0;
}

OsVersion read_os_version() {
    OsVersion v;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        v.product = line.substr(12);
        if (v.product.size() >= 2 && v.product.front() == '"' && v.product.back() == '"')
            v.product = v.product.substr(1, v.product.size() - 2);
    }
    struct utsname u {};
    if (uname(&u) == 0) {
        v.display_version = std::string(u.sysname) + " " + u.release;
        // The version begins "#N", the kernel's build count.
        if (u.version[0] == '#')
            v.build = static_cast<std::uint32_t>(std::strtoul(u.version + 1, nullptr, 10));
    }
    return v;
}

bool read_memory_status(MemoryStatus& status) {
    std::ifstream in("/proc/meminfo");
    bool total = false, available = false;
    for (std::string line; std::getline(in, line);) {
        unsigned long long kb = 0;
        if (std::sscanf(line.c_str(), "MemTotal: %llu kB", &kb) == 1) {
            status.total_bytes = kb << 10;
            total = true;
        } else if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kb) == 1) {
            status.available_bytes = kb << 10;
            available = true;
        }
    }
    return total && available;
}

std::uint64_t numa_node_free_bytes(std::uint32_t node) {
    std::ifstream in(std::string(NODE_DIR) + "node" + std::to_string(node) + "/meminfo");
    for (std::string line; std::getline(in, line);) {
        unsigned n = 0;
        unsigned long long kb = 0;
        if (std::sscanf(line.c_str(), "Node %u MemFree: %llu kB", &n, &kb) == 2) return kb << 10;
    }
    return 0;
}
