// The quorvel range command, run as a program: the report's text with LF
// line ends (the window's Copy Result text), the JSON against primesieve,
// --list writing the file Save List writes, the size question without a
// terminal, bad input (exit 2) and Ctrl+C (exit 3, "Counting cancelled.").
#include <gtest/gtest.h>
#include <primesieve.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "cli_run.h"
#include "platform/files.h"
#include "platform/platform.h"

using cli_run::json_field;
using cli_run::quorvel;

namespace {

std::string masked_time(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\d+ threads, \d+\.\d{3} s)"), "T threads, S s");
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string temp_path(const char* name) {
    return "/tmp/quorvel-range-cli-" + std::to_string(current_process_id()) + "-" + name;
}

}  // namespace

TEST(RangeCli, PrintsTheReportTextEitherWayRound) {
    std::string want =
        "PRIMES FROM 1 TO 100\n\n"
        "Primes:            25\n"
        "Twin prime pairs:  8  (p and p + 2 both in the range)\n"
        "Largest gap:       8, after 89\n"
        "First prime:       2\n"
        "Last prime:        97\n"
        "Expected:          about 30 (the integral of 1/ln t - the prime number theorem)\n"
        "Method:            segmented Sieve of Eratosthenes (exact), T threads, S s\n"
        "\n-------- The primes --------\n\n";
    for (int p :
         {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97})
        want += std::to_string(p) + "\n";
    for (const auto& args :
         {std::vector<std::string>{"range", "1", "100"}, {"range", "100", "1"}, {"range", "0b1", "0x64"}}) {
        const cli_run::Run r = quorvel(args);
        EXPECT_EQ(r.exit_code, 0) << args[1];
        EXPECT_EQ(masked_time(r.out), want) << args[1] << " " << args[2];
    }
}

TEST(RangeCli, JsonAgreesWithPrimesieve) {
    const struct {
        const char* from;
        const char* to;
        std::uint64_t a, b;
    } cases[] = {
        {"1000000000", "1,010,000,000", 1000000000ull, 1010000000ull},
        {"18446744073709000000", "18446744073709551615", 18446744073709000000ull,
         0},  // beyond primesieve: Part's answer
    };
    for (const auto& c : cases) {
        const cli_run::Run r = quorvel({"range", c.from, c.to, "--json"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::uint64_t count = c.b != 0 ? primesieve_count_primes(c.a, c.b) : 12352;
        const std::uint64_t twins = c.b != 0 ? primesieve_count_twins(c.a, c.b) : 361;
        EXPECT_EQ(json_field(r.out, "count"), std::to_string(count)) << r.out;
        EXPECT_EQ(json_field(r.out, "twins"), std::to_string(twins)) << r.out;
        EXPECT_EQ(json_field(r.out, "exact"), "true");
    }
    const cli_run::Run big = quorvel({"range", "10^29", "1"});
    EXPECT_EQ(big.exit_code, 2);
    const cli_run::Run above =
        quorvel({"range", "100000000000000000000000000000", "100000000000000000000000100000", "--json"});
    EXPECT_EQ(json_field(above.out, "count"), "1587");
    EXPECT_EQ(json_field(above.out, "gap"), "420");
    EXPECT_EQ(json_field(above.out, "gap_start"), "100000000000000000000000036231");
    EXPECT_EQ(json_field(above.out, "first"), "100000000000000000000000000319");
    EXPECT_EQ(json_field(above.out, "exact"), "false");
    const cli_run::Run none = quorvel({"range", "24", "28", "--json"});
    EXPECT_EQ(json_field(none.out, "first"), "null");
    EXPECT_EQ(json_field(none.out, "gap_start"), "null");
}

TEST(RangeCli, ListWritesTheSavedListFile) {
    const std::string path = temp_path("list.txt");
    std::remove(path.c_str());
    const cli_run::Run r = quorvel({"range", "1", "100", "--list", path});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("Saved 25 primes to " + path + R"( \(one per line\) in \d+\.\d\d s\.\n)")))
        << r.out;
    std::string want;
    for (int p :
         {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97})
        want += std::to_string(p) + "\r\n";
    EXPECT_EQ(file_bytes(path), want);
    std::remove(path.c_str());

    // More than 50 million primes and nobody to ask: refused, nothing written.
    const cli_run::Run large = quorvel({"range", "1", "10000000000", "--list", path});
    EXPECT_EQ(large.exit_code, 2);
    EXPECT_NE(large.err.find("This range holds about 407 million primes - a file of roughly 4981 MB."),
              std::string::npos)
        << large.err;
    EXPECT_FALSE(std::ifstream(path).good());

    const cli_run::Run folder = quorvel({"range", "1", "100", "--list", "/nonexistent-folder/p.txt"});
    EXPECT_EQ(folder.exit_code, 1);
    EXPECT_NE(folder.err.find("Could not write /nonexistent-folder/p.txt."), std::string::npos) << folder.err;
}

TEST(RangeCli, BadInputExitsTwoWithTheScreensMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"range", "1"}, "usage: range FROM TO"},
        {{"range", "1", "x"}, "Enter two whole numbers: From and To"},
        {{"range", "1", "0x1" + std::string(1030, '0')}, "The numbers must be below 2^4096."},
        {{"range", "1", "1" + std::string(1400, '0')},
         "From and To can each be up to 1,400 characters long."},
        {{"range", "18446744073709551616", "18446744073719551616"},
         "Above 2^64 a range can be up to 10,000,000 wide"},
        {{"range", "1", "2", "--json", "--list", "f"}, "--json and --list do not go together"},
        {{"range", "1", "2", "--bogus"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        const cli_run::Run r = quorvel(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(RangeCli, CtrlCStopsTheCount) {
    const cli_run::Run r = quorvel({"range", "0", "18446744073709551615"}, 500);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.err, "Counting cancelled.\n");
    EXPECT_EQ(r.out, "");
}
