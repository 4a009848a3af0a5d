// The processor facts of the speed test: the core table and its placement
// rounds for several layouts (SMT, no SMT, two processor groups, more
// cores than the table holds), the thread texts and choices, the feature
// and size texts, and the system description from fixed facts.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "i18n/text.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"
#include "speedtest/method_choice.h"
#include "speedtest/system_description.h"

namespace {

class EnglishScope {
public:
    EnglishScope() : previous_(current_language()) { set_language(lang_en_au); }
    ~EnglishScope() { set_language(previous_); }

private:
    int previous_;
};

// `cores` cores of `threads` logical processors each, `per_group` cores to a
// group, reported group by group as Windows lists them.
std::vector<ProcessorCoreRecord> layout(int cores, int threads, int per_group) {
    std::vector<ProcessorCoreRecord> records;
    for (int c = 0; c < cores; ++c) {
        ProcessorCoreRecord r;
        r.group = static_cast<std::uint16_t>(c / per_group);
        const int first = (c % per_group) * threads;
        r.mask = ((std::uint64_t{1} << threads) - 1) << first;
        r.smt = threads >= 2;
        records.push_back(r);
    }
    return records;
}

CoreTable table_of(const std::vector<ProcessorCoreRecord>& records) {
    static CoreTable table;  // 16 KB: kept off the stack
    build_core_table(table, records.data(), records.size());
    return table;
}

}  // namespace

TEST(CoreTable, TwoGroupsAlternateAndSecondThreadsComeLast) {
    // 2 groups of 32 cores with 2 threads each.
    const CoreTable table = table_of(layout(64, 2, 32));
    ASSERT_EQ(table.count, 64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(table.core[i].group, i % 2) << "entry " << i;
        EXPECT_EQ(table.core[i].mask, std::uint64_t{3} << (2 * (i / 2))) << "entry " << i;
        EXPECT_EQ(table.core[i].logical, 2);
    }
    int entries[PLACEMENT_MAX];
    ASSERT_EQ(placement_list(table, entries, PLACEMENT_MAX), 128);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(entries[i], i) << "first round, worker " << i;
    // Thread 65 is the second thread of the first core.
    EXPECT_EQ(entries[64], 0);
    EXPECT_EQ(entries[127], 63);
    EXPECT_EQ(placement_list(table, entries, 10), 10);
}

TEST(CoreTable, MixedCoresEmptyMasksAndGroupGaps) {
    // Hybrid processors have cores of one and of two threads; a record
    // without a mask is skipped; groups 0 and 2 only.
    std::vector<ProcessorCoreRecord> records = {
        {0, 0x3, true}, {0, 0x4, false}, {0, 0, false}, {2, 0x1, false}, {2, 0x6, true}, {0, 0x8, false},
    };
    const CoreTable table = table_of(records);
    ASSERT_EQ(table.count, 5);
    const std::uint16_t groups[] = {0, 2, 0, 2, 0};
    const std::uint64_t masks[] = {0x3, 0x1, 0x4, 0x6, 0x8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.core[i].group, groups[i]) << i;
        EXPECT_EQ(table.core[i].mask, masks[i]) << i;
    }
    int entries[PLACEMENT_MAX];
    ASSERT_EQ(placement_list(table, entries, PLACEMENT_MAX), 7);
    const int want[] = {0, 1, 2, 3, 4, 0, 3};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(entries[i], want[i]) << i;
}

TEST(CoreTable, ThirteenHundredCoresKeepTheFirst1024AndPlace256) {
    const std::vector<ProcessorCoreRecord> records = layout(1300, 2, 32);
    const CoreTable table = table_of(records);
    ASSERT_EQ(table.count, CORE_TABLE_MAX);
    // The first 1,024 reported are groups 0..31, dealt round-robin.
    std::vector<int> seen(records.size(), 0);
    for (int i = 0; i < table.count; ++i) {
        ASSERT_LT(table.core[i].group, 32) << i;
        EXPECT_EQ(table.core[i].group, i % 32) << i;
        ++seen[static_cast<std::size_t>(table.core[i].group * 32 + std::countr_zero(table.core[i].mask) / 2)];
    }
    for (int c = 0; c < CORE_TABLE_MAX; ++c) EXPECT_EQ(seen[static_cast<std::size_t>(c)], 1) << "core " << c;
    int entries[PLACEMENT_MAX];
    ASSERT_EQ(placement_list(table, entries, 100000), PLACEMENT_MAX);
    for (int i = 0; i < PLACEMENT_MAX; ++i) EXPECT_EQ(entries[i], i);
    EXPECT_EQ(core_count_of(table, THREADS_MAX), THREADS_MAX);
}

TEST(CoreTable, CoreCountFallsBackToLogicalAndNeverExceedsIt) {
    CoreTable empty;
    EXPECT_EQ(core_count_of(empty, 6), 6);
    const CoreTable four = table_of(layout(4, 2, 64));
    EXPECT_EQ(core_count_of(four, 8), 4);
    EXPECT_EQ(core_count_of(four, 3), 3);  // fewer active processors than cores listed
    EXPECT_GE(core_count(), 1);
    EXPECT_LE(core_count(), logical_thread_count());
}

TEST(CpuTexts, ThreadDescriptionsCarryTheirLabels) {
    EnglishScope english;
    const struct {
        int threads, logical, cores, groups;
        const char16_t* text;
    } cases[] = {
        {1, 24, 12, 1, u"1 thread"},
        {2, 24, 12, 1, u"2 threads (1 per core)"},
        {12, 24, 12, 1, u"12 threads (1 per core)"},
        {16, 24, 12, 1, u"16 threads"},
        {24, 24, 12, 1, u"24 threads (2 per core)"},
        {8, 8, 8, 1, u"8 threads"},  // no SMT: no per-core label
        {1, 1, 1, 1, u"1 thread"},
        {128, 128, 64, 2, u"128 threads (2 per core, 2 processor groups)"},
        {48, 128, 64, 2, u"48 threads (1 per core, 2 processor groups)"},
        {100, 128, 64, 2, u"100 threads (2 processor groups)"},
        {64, 64, 64, 2, u"64 threads (2 processor groups)"},
        {1, 128, 64, 2, u"1 thread"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thread_description_for(c.threads, c.logical, c.cores, c.groups), c.text)
            << c.threads << " of " << c.logical << " on " << c.cores << " cores, " << c.groups << " groups";
}

TEST(CpuTexts, ThreadChoicesForSmtAndWithout) {
    EnglishScope english;
    const struct {
        int logical, cores;
        std::vector<int> threads;
        std::vector<std::u16string> texts;
    } cases[] = {
        {24, 12, {24, 12, 8, 4, 2, 1}, {u"24 threads\tall", u"12 threads\t1 per core", u"8 threads"}},
        {8, 8, {8, 4, 2, 1}, {u"8 threads\tall", u"4 threads"}},
    };
    for (const auto& c : cases) {
        const std::vector<ThreadChoice> list = thread_choices(c.logical, c.cores);
        std::vector<int> threads;
        for (const ThreadChoice& choice : list) threads.push_back(choice.threads);
        EXPECT_EQ(threads, c.threads) << c.logical << " / " << c.cores;
        for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(list[i].text, c.texts[i]);
        EXPECT_EQ(list.back().text, u"1 thread");
    }
}

TEST(CpuTexts, ProcessorNameFeaturesAndSizes) {
    EnglishScope english;
    EXPECT_EQ(trim_processor_name("       Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz  "),
              "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz");
    EXPECT_EQ(trim_processor_name(" \t "), "");
    EXPECT_FALSE(cpu_name().empty());
    EXPECT_NE(cpu_name().front(), ' ');
    EXPECT_NE(cpu_name().back(), ' ');

    EXPECT_EQ(cpu_feature_text_for(true, false, true), u"AVX2 yes, AVX-512 no");
    EXPECT_EQ(cpu_feature_text_for(true, true, false), u"AVX2 yes, AVX-512 yes");
    EXPECT_EQ(cpu_feature_text_for(true, true, true), u"AVX2 yes, AVX-512 yes, IFMA yes");
    EXPECT_EQ(cpu_feature_text_for(false, false, false), u"AVX2 no, AVX-512 no");

    const struct {
        std::uint64_t bytes;
        const char* text;
    } sizes[] = {
        {0, "0 KB"},
        {49152, "48 KB"},
        {(1u << 20) - 1, "1024 KB"},
        {1u << 20, "1 MB"},
        {1310720, "1 MB"},  // 1.25 MB, rounded whole
        {(std::uint64_t{1} << 30) - 1, "1024 MB"},
        {std::uint64_t{1} << 30, "1.0 GB"},
        {25232932864ull, "23.5 GB"},
    };
    for (const auto& s : sizes) EXPECT_EQ(format_size(s.bytes), s.text) << s.bytes;
}

namespace {

SystemFacts two_socket_server() {
    SystemFacts f;
    f.os = {"Windows Server 2022 Datacenter", "21H2", 20348};
    f.processor = "Intel(R) Xeon(R) Platinum 8380 CPU @ 2.30GHz";
    f.rated_mhz = 2295;
    f.layout_known = true;
    f.layout.cores = layout(8, 2, 4);
    f.layout.packages = 2;
    f.layout.numa_nodes = {{0, 0, 0xFF}, {1, 1, 0xFF}};
    f.layout.caches_known = true;
    f.layout.l1_data_bytes = 48 << 10;
    f.layout.l2_bytes = 1280 << 10;
    f.layout.l3_bytes = 30 << 20;
    f.layout.l3_count = 2;
    f.logical = 16;
    f.group_processors = {8, 8};
    f.numa_free_bytes = {std::uint64_t{8} << 30, 0};
    f.memory_known = true;
    f.memory = {std::uint64_t{64} << 30, std::uint64_t{81} << 29};
    f.cards = {{"Radeon RX 7600", "Advanced Micro Devices, Inc.", "OpenCL 2.0", 32, 2655,
                std::uint64_t{8} << 30, true}};
    f.avx2 = f.avx512f = f.avx512_ifma = true;
    f.fastest_32bit = 5;
    f.fastest_64bit = 4;
    return f;
}

}  // namespace

TEST(SystemDescription, EveryLineForATwoSocketServer) {
    EXPECT_EQ(
        system_description(two_socket_server()),
        "Operating system: Windows Server 2022 Datacenter 21H2 (build 20348)\n"
        "Processor: Intel(R) Xeon(R) Platinum 8380 CPU @ 2.30GHz\n"
        "Rated clock: 2295 MHz\n"
        "Sockets (physical processors): 2\n"
        "Cores: 8  (4 per socket)\n"
        "Logical processors: 16\n"
        "Hyper-Threading: on (2 threads per core)\n"
        "Processor groups: 2  - group 0: 8 CPUs, group 1: 8 CPUs\n"
        "NUMA nodes: 2  (memory is attached per socket)\n"
        "   node 0: 8 logical CPUs in group 0, 8.0 GB memory free\n"
        "   node 1: 8 logical CPUs in group 1\n"
        "Cache: L1 data 48 KB per core, L2 1 MB per core, L3 30 MB x 2\n"
        "Memory: 64.0 GB installed, 40.5 GB free\n"
        "Graphics card 1: Radeon RX 7600 (Advanced Micro Devices, Inc.), 32 compute units, 2655 MHz, "
        "8.0 GB, OpenCL 2.0 - in use\n"
        "Vector instructions: AVX2 yes, AVX-512 yes, AVX-512 IFMA yes (used for numbers of 1024 bits and "
        "more)\n"
        "Fastest speed-test method here: 1 round, AVX-512 x64 (32-bit), 1 round, AVX2 x32 (64-bit)");
}

TEST(SystemDescription, FailedQueriesLeaveTheirLinesOut) {
    SystemFacts f;
    f.processor = "(unknown)";
    EXPECT_EQ(system_description(f),
              "Operating system: Windows (build 0)\n"
              "Processor: (unknown)\n"
              "Graphics cards (OpenCL): none found\n"
              "Vector instructions: AVX2 no, AVX-512 no, AVX-512 IFMA no\n"
              "Fastest speed-test method here: 1 round, 4 at once (32-bit), 1 round, 4 at once (64-bit)");

    // No socket found: the cores line has no per-socket share; no caches.
    SystemFacts g = two_socket_server();
    g.layout.packages = 0;
    g.layout.caches_known = false;
    g.layout.numa_nodes.clear();
    const std::string text = system_description(g);
    EXPECT_NE(text.find("\nCores: 8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNUMA nodes: 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cache:"), std::string::npos) << text;
}

TEST(SystemDescription, ALineThatWouldNotFitIsLeftOut) {
    SystemFacts f = two_socket_server();
    f.processor = std::string(4100, 'x');
    // 64 nodes are listed; a 65th is not.
    f.layout.numa_nodes.clear();
    f.numa_free_bytes.clear();
    for (std::uint32_t n = 0; n < 65; ++n) f.layout.numa_nodes.push_back({n, 0, 0x3});
    const std::string text = system_description(f);
    EXPECT_LT(text.size(), SYSTEM_DESCRIPTION_MAX);
    EXPECT_EQ(text.find("Processor: x"), std::string::npos);
    EXPECT_NE(text.find("   node 63: 2 logical CPUs"), std::string::npos);
    EXPECT_EQ(text.find("   node 64:"), std::string::npos);
    EXPECT_NE(text.find("NUMA nodes: 64  (memory"), std::string::npos);
    EXPECT_NE(text.find("\nFastest speed-test method here: "), std::string::npos);

    // Lines are whole: a name that only just fits leaves the later lines out.
    SystemFacts g = two_socket_server();
    g.processor = std::string(3900, 'y');
    const std::string tight = system_description(g);
    EXPECT_LT(tight.size(), SYSTEM_DESCRIPTION_MAX);
    EXPECT_NE(tight.find("Processor: yyy"), std::string::npos);
    const std::string full = system_description(two_socket_server());
    std::size_t kept = 0;
    for (std::size_t at = 0; at < tight.size();) {
        std::size_t end = tight.find('\n', at);
        end = end == std::string::npos ? tight.size() : end + 1;
        const std::string line = tight.substr(at, end - at);
        if (line.rfind("Processor: ", 0) != 0) {
            EXPECT_NE(full.find(line), std::string::npos) << "not a whole line: " << line;
            ++kept;
        }
        at = end;
    }
    EXPECT_GT(kept, 2u);
    EXPECT_LT(kept, 15u);  // some were left out
}
