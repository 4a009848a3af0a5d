// quorvel bench adds each finished method to the speed-test history of the
// data folder, Compare All prints its table, and quorvel history shows the
// page or the file; a damaged history is never touched and the run says it
// was not saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder (XDG_DATA_HOME) for the programs started meanwhile.
struct DataHome {
    fs::path root;
    std::string saved;
    bool had = false;
    DataHome() {
        root = fs::temp_directory_path() / ("quorvel-history-cli-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            had = true;
            saved = old;
        }
        setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    ~DataHome() {
        if (had)
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path history() const { return root / "Tessmark" / "Quorvel" / "Quorvel-benchmarks.csv"; }
    std::string bytes() const {
        std::ifstream in(history(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(HistoryCli, BenchAddsItsLineAndHistoryShowsIt) {
    DataHome home;
    const cli_run::Run empty = cli_run::quorvel({"history"});
    EXPECT_EQ(empty.exit_code, 0) << empty.err;
    EXPECT_NE(empty.out.find("No speed tests saved yet – every test"), std::string::npos) << empty.out;

    const cli_run::Run bench = cli_run::quorvel({"bench", "--size", "0", "--method", "8", "--threads", "1"});
    ASSERT_EQ(bench.exit_code, 0) << bench.err;
    const std::string file = home.bytes();
    ASSERT_EQ(file.rfind("\xEF\xBB\xBF"
                         "Date,Time,Computer,CPU,Cores,Logical CPUs,Threads used,Primes,Method,",
                         0),
              0u)
        << file;
    EXPECT_EQ(count_of(file, "\r\n"), 2) << file;
    EXPECT_NE(file.find(",1,10000000,\"Sieve (reference, not MR)\","), std::string::npos) << file;
    EXPECT_NE(file.find(",PASSED,,3.19.0\r\n"), std::string::npos) << file;

    const cli_run::Run page = cli_run::quorvel({"history"});
    EXPECT_EQ(page.exit_code, 0) << page.err;
    EXPECT_NE(page.out.find("1 run saved  ·  " + home.history().string()), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("First 10,000,000 primes  ·  1 run\n"), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("Sieve (reference, not MR)  ·  "), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("reference sieve"), std::string::npos) << page.out;

    const cli_run::Run csv = cli_run::quorvel({"history", "--csv"});
    EXPECT_EQ(csv.exit_code, 0) << csv.err;
    std::string lf = file.substr(3);  // the output has no mark and the platform's line ends
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
    EXPECT_EQ(csv.out, lf);
}

TEST(HistoryCli, ADamagedHistoryIsLeftAsItIsAndTheRunSaysSo) {
    DataHome home;
    fs::create_directories(home.history().parent_path());
    const std::string damaged =
        "\xEF\xBB\xBF"
        "Date,Time\r\n\xFF\xFE broken\r\n";
    std::ofstream(home.history(), std::ios::binary) << damaged;

    const cli_run::Run bench = cli_run::quorvel({"bench", "--size", "0", "--method", "8", "--threads", "1"});
    EXPECT_EQ(bench.exit_code, 0) << bench.err;
    EXPECT_NE(bench.err.find("This run was not saved to the history: the history file is damaged"),
              std::string::npos)
        << bench.err;
    EXPECT_EQ(home.bytes(), damaged);

    const cli_run::Run page = cli_run::quorvel({"history"});
    EXPECT_EQ(page.exit_code, 1);
    EXPECT_NE(page.out.find("The speed-test history could not be read: the history file is damaged"),
              std::string::npos)
        << page.out;
    EXPECT_EQ(home.bytes(), damaged);
}

TEST(HistoryCli, CompareAllPrintsTheTableAndAddsOneLinePerMethod) {
    DataHome home;
    const cli_run::Run r = cli_run::quorvel({"bench", "--size", "0", "--method", "all", "--threads", "2"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(
        r.out.rfind("SPEED TEST - first 10,000,000 primes, all methods, 2 threads\n\nTest settings:\n", 0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("  Method:          Compare all methods\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  Method                                   Time  Speed-up  Check\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n  Basic, 3 rounds, 64-bit  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("s      1.0x  PASSED\n"), std::string::npos) << r.out;  // the baseline
    EXPECT_NE(r.out.find("\n  1 round, GPU (OpenCL)              (not supported on this CPU)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nFastest Miller-Rabin: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" faster than Basic.\nReference sieve: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("10,000,000th prime: 179,424,673   Sum: 870,530,414,842,019\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(count_of(r.out, "  PASSED\n"), count_of(home.bytes(), ",PASSED,")) << r.out;
    EXPECT_GE(count_of(home.bytes(), ",PASSED,"), 5);  // methods 0-3 and the sieve run everywhere
    EXPECT_EQ(count_of(r.out, "FAILED"), 0) << r.out;
}
