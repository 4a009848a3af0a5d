// The processor facts against lscpu (util-linux), which reads the same
// kernel topology by its own code: the name, logical processors, physical
// cores, sockets, NUMA nodes and whether cores run two threads; and
// `quorvel cpu`, which prints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "cli_run.h"
#include "platform/platform.h"
#include "platform/processor_info.h"
#include "speedtest/core_table.h"
#include "speedtest/cpu_texts.h"

namespace {

std::string run(const char* command) {
    std::string out;
    std::FILE* pipe = popen(command, "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    const std::size_t last = s.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

struct Topology {
    int logical = 0;
    std::set<std::pair<int, int>> cores;  // (socket, core)
    std::set<int> sockets;
    std::set<int> nodes;
};

// "cpu,core,socket,node" lines of the online processors.
Topology lscpu_topology() {
    Topology t;
    std::istringstream lines(run("lscpu -p=cpu,core,socket,node 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        int cpu = -1, core = -1, socket = -1, node = -1;
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d", &cpu, &core, &socket, &node) < 3) continue;
        ++t.logical;
        t.cores.insert({socket, core});
        t.sockets.insert(socket);
        if (node >= 0) t.nodes.insert(node);
    }
    return t;
}

std::string lscpu_model_name() {
    std::istringstream lines(run("lscpu 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Model name:", 0) == 0) return trimmed(line.substr(11));
    return {};
}

}  // namespace

TEST(ProcessorInfoOracle, AgreesWithLscpu) {
    const Topology t = lscpu_topology();
    if (t.logical == 0) GTEST_SKIP() << "lscpu gave no topology";
    ProcessorLayout layout;
    ASSERT_TRUE(read_processor_layout(layout));

    EXPECT_EQ(logical_processor_count(), t.logical);
    EXPECT_EQ(static_cast<int>(layout.cores.size()), static_cast<int>(t.cores.size()));
    EXPECT_EQ(core_count(), std::min<int>(static_cast<int>(t.cores.size()), THREADS_MAX));
    EXPECT_EQ(layout.packages, static_cast<int>(t.sockets.size()));
    if (!t.nodes.empty()) {
        EXPECT_EQ(layout.numa_nodes.size(), t.nodes.size());
    }
    const bool lscpu_smt = t.logical > static_cast<int>(t.cores.size());
    bool smt = false;
    int threads = 0;
    for (const ProcessorCoreRecord& c : layout.cores) {
        smt = smt || c.smt;
        threads += std::popcount(c.mask);
    }
    EXPECT_EQ(smt, lscpu_smt);
    EXPECT_EQ(threads, t.logical);  // every online processor sits in exactly one core's mask

    const std::string name = lscpu_model_name();
    if (!name.empty()) {
        EXPECT_EQ(cpu_name(), name);
    }
}

TEST(ProcessorInfoOracle, CpuCommandPrintsTheSameFacts) {
    const Topology t = lscpu_topology();
    if (t.logical == 0) GTEST_SKIP() << "lscpu gave no topology";
    const cli_run::Run json = cli_run::quorvel({"cpu", "--json"});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(cli_run::json_field(json.out, "cores"), std::to_string(t.cores.size()));
    EXPECT_EQ(cli_run::json_field(json.out, "logical_processors"), std::to_string(t.logical));
    EXPECT_EQ(cli_run::json_field(json.out, "processor"), cpu_name());
    EXPECT_NE(cli_run::json_field(json.out, "thread_choices").find("\"threads\":1,"), std::string::npos)
        << json.out;

    const cli_run::Run text = cli_run::quorvel({"cpu"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_NE(text.out.find("\nLogical processors: " + std::to_string(t.logical) + "\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nThread choices:\n"), std::string::npos) << text.out;

    const cli_run::Run wrong = cli_run::quorvel({"cpu", "--xml"});
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_NE(wrong.err.find("usage: quorvel cpu [--json]"), std::string::npos) << wrong.err;
}
