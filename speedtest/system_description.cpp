// The system description: operating system, processor, cores, groups, NUMA
// nodes, caches, memory, graphics cards, vector instructions and the
// fastest speed-test methods, one fact a line.
#include "speedtest/system_description.h"

#include <bit>

#include "i18n/text_format.h"
#include "i18n/utf.h"
#include "platform/cpu_features.h"
#include "platform/platform.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/method_choice.h"
#include "speedtest/speed_methods.h"

namespace {

// Caps how many groups the groups line names; its count still gives the full total.
constexpr std::size_t GROUPS_LISTED = 16;
// Caps both the node count shown and the per-node lines.
constexpr std::size_t NUMA_NODES_KEPT = 64;

// Appends whole lines while they fit.
struct LineWriter {
    std::string text;
    std::size_t units = 0;  // UTF-16 units so far

    // Measures the line in UTF-16 units while checking it. A line that is invalid UTF-8, or that
    // would leave less than one spare unit under SYSTEM_DESCRIPTION_MAX, is dropped whole. Shorter
    // lines after it may still fit.
    void add(const std::string& line) {
        std::size_t line_units = 0;
        if (!utf8_valid(line, line_units)) return;
        if (units + line_units + 1 > SYSTEM_DESCRIPTION_MAX) return;
        text += line;
        units += line_units;
    }
};

const char* yes_no(bool b) {
    return b ? "yes" : "no";
}

// With two groups of 64 and 32 CPUs this reads "Processor groups: 2  - group 0: 64 CPUs, group 1:
// 32 CPUs". The first entry takes "  -" and each later one ",".
std::string processor_groups_line(const SystemFacts& f) {
    std::string line = format_utf8("Processor groups: %d", {static_cast<int>(f.group_processors.size())});
    for (std::size_t g = 0; g < f.group_processors.size() && g < GROUPS_LISTED; ++g)
        line += format_utf8("%ls group %u: %lu CPUs", {g == 0 ? "  -" : ",", static_cast<unsigned>(g),
                                                       static_cast<unsigned long>(f.group_processors[g])});
    return line + "\n";
}

void add_layout_lines(LineWriter& out, const SystemFacts& f) {
    const ProcessorLayout& l = f.layout;
    const int cores = static_cast<int>(l.cores.size());
    bool smt = false;
    // Hyper-Threading shows as on when any single core record has smt set.
    for (const ProcessorCoreRecord& c : l.cores) smt = smt || c.smt;
    out.add(format_utf8("Sockets (physical processors): %d\n", {l.packages}));
    // The per-socket figure is shown only when packages is above zero, which avoids a division by
    // zero. For example, 16 cores on 2 sockets gives "(8 per socket)".
    if (l.packages > 0)
        out.add(format_utf8("Cores: %d  (%d per socket)\n", {cores, cores / l.packages}));
    else
        out.add(format_utf8("Cores: %d\n", {cores}));
    out.add(format_utf8("Logical processors: %d\n", {f.logical}));
    out.add(
        format_utf8("Hyper-Threading: %ls\n", {smt ? "on (2 threads per core)" : "off or not supported"}));
    out.add(processor_groups_line(f));
    const std::size_t nodes = l.numa_nodes.size() < NUMA_NODES_KEPT ? l.numa_nodes.size() : NUMA_NODES_KEPT;
    out.add(format_utf8("NUMA nodes: %d%ls\n",
                        {static_cast<int>(nodes), nodes >= 2 ? "  (memory is attached per socket)" : ""}));
    for (std::size_t i = 0; i < nodes; ++i) {
        const NumaNodeRecord& node = l.numa_nodes[i];
        // Free memory is matched to nodes by index. A missing or zero entry drops the ", ...
        // memory free" part.
        const std::uint64_t free_bytes = i < f.numa_free_bytes.size() ? f.numa_free_bytes[i] : 0;
        const std::string free_text =
            free_bytes != 0 ? format_utf8(", %ls memory free", {format_size(free_bytes)}) : std::string();
        out.add(format_utf8("   node %lu: %d logical CPUs in group %u%ls\n",
                            {static_cast<unsigned long>(node.node), std::popcount(node.mask),
                             static_cast<unsigned>(node.group), free_text}));
    }
    if (l.caches_known) {
        std::string cache =
            format_utf8("Cache: L1 data %ls per core, L2 %ls per core, L3 %ls",
                        {format_size(l.l1_data_bytes), format_size(l.l2_bytes), format_size(l.l3_bytes)});
        // " x N" is appended only when more than one L3 is reported.
        if (l.l3_count > 1) cache += format_utf8(" x %d", {l.l3_count});
        out.add(cache + "\n");
    }
}

// Cards are numbered from 1, with memory shown in units of 2^30 bytes to one decimal. For example,
// 8,589,934,592 bytes reads "8.0 GB".
void add_card_lines(LineWriter& out, const SystemFacts& f) {
    if (f.cards.empty()) {
        out.add("Graphics cards (OpenCL): none found\n");
        return;
    }
    for (std::size_t i = 0; i < f.cards.size(); ++i) {
        const GraphicsCardFacts& c = f.cards[i];
        out.add(format_utf8(
            "Graphics card %d: %hs (%hs), %u compute units, %u MHz, %.1f GB, %hs%ls\n",
            {static_cast<int>(i + 1), c.name, c.vendor, c.compute_units, c.mhz,
             static_cast<double>(c.memory_bytes) / 1073741824.0, c.version, c.in_use ? " - in use" : ""}));
    }
}

}  // namespace

SystemFacts gather_system_facts() {
    SystemFacts f;
    f.os = read_os_version();
    f.processor = cpu_name();
    f.rated_mhz = processor_rated_mhz();
    f.layout_known = read_processor_layout(f.layout);
    f.logical = logical_processor_count();
    for (int g = 0; g < active_processor_group_count(); ++g)
        f.group_processors.push_back(active_processors_in_group(g));
    // Free bytes are queried per node in layout order, so numa_free_bytes lines up by index with
    // layout.numa_nodes as add_layout_lines expects.
    for (const NumaNodeRecord& node : f.layout.numa_nodes)
        f.numa_free_bytes.push_back(numa_node_free_bytes(node.node));
    f.memory_known = read_memory_status(f.memory);
    f.avx2 = has_avx2();
    f.avx512f = has_avx512f();
    f.avx512_ifma = has_avx512_ifma();
    f.fastest_32bit = fastest_method(0);
    f.fastest_64bit = fastest_method(2);
    return f;
}

// Lines go in a fixed order, and the final one has no newline. An empty product reads "Windows",
// and the space before the display version appears only when there is one. For example, product
// "X" with no display version and build 1 gives "Operating system: X (build 1)".
std::string system_description(const SystemFacts& f) {
    LineWriter out;
    out.add(
        format_utf8("Operating system: %ls%ls%ls (build %lu)\n",
                    {f.os.product.empty() ? "Windows" : f.os.product, f.os.display_version.empty() ? "" : " ",
                     f.os.display_version, static_cast<unsigned long>(f.os.build)}));
    out.add(format_utf8("Processor: %ls\n", {f.processor}));
    if (f.rated_mhz != 0)
        out.add(format_utf8("Rated clock: %lu MHz\n", {static_cast<unsigned long>(f.rated_mhz)}));
    if (f.layout_known) add_layout_lines(out, f);
    if (f.memory_known)
        out.add(format_utf8("Memory: %ls installed, %ls free\n",
                            {format_size(f.memory.total_bytes), format_size(f.memory.available_bytes)}));
    add_card_lines(out, f);
    out.add(format_utf8("Vector instructions: AVX2 %ls, AVX-512 %ls, AVX-512 IFMA %ls%ls\n",
                        {yes_no(f.avx2), yes_no(f.avx512f), yes_no(f.avx512_ifma),
                         f.avx512_ifma ? " (used for numbers of 1024 bits and more)" : ""}));
    out.add(format_utf8("Fastest speed-test method here: %ls (32-bit), %ls (64-bit)",
                        {method_short_name(f.fastest_32bit), method_short_name(f.fastest_64bit)}));
    return out.text;
}

// Gathers fresh facts on every call, so each description reflects the system state at that moment.
std::string system_description() {
    return system_description(gather_system_facts());
}
