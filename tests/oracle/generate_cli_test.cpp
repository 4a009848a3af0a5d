// The quorvel generate command, run as a program: its plain output is the
// report with the numbers GMP confirms, --json and --count give one object
// per generation, bad kinds and sizes exit 2 with one line, and Ctrl+C
// cancels a long generation with "Generation cancelled." and exit 3.
#include <gmp.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

using cli_run::json_field;
using cli_run::quorvel;

namespace {

// The digits of the first "-------- NAME - decimal (...) --------" section.
std::string decimal_section(const std::string& out, const std::string& name) {
    const std::string head = "-------- " + name + " - decimal (";
    std::size_t at = out.find(head);
    if (at == std::string::npos) return "";
    at = out.find("--------\n", at + head.size());
    if (at == std::string::npos) return "";
    std::string digits;
    for (std::size_t i = at + 9; i < out.size(); ++i) {
        if (out[i] == '-') break;
        if (out[i] >= '0' && out[i] <= '9') digits += out[i];
    }
    return digits;
}

bool gmp_prime(const std::string& decimal, std::size_t bits) {
    mpz_t n;
    if (decimal.empty() || mpz_init_set_str(n, decimal.c_str(), 10) != 0) return false;
    const bool prime = mpz_probab_prime_p(n, 30) > 0 && mpz_sizeinbase(n, 2) == bits;
    mpz_clear(n);
    return prime;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(GenerateCli, PrintsTheReportOfEveryKind) {
    const struct {
        const char* kind;
        int bits;
        const char* header;
        const char* number;  // the section holding the number GMP checks
    } cases[] = {
        {"general", 512, "RANDOM PRIME - 512 bits (top bit set)", "prime"},
        {"rsa", 1024, "RSA-1024 PRIME PAIR", "p"},
        {"safe", 256, "SAFE PRIME FOR DIFFIE-HELLMAN - 256 bits", "p (safe prime)"},
        {"proven", 512, "PROVEN RANDOM PRIME - 512 bits (top bit set)", "prime"},
    };
    for (const auto& c : cases) {
        const cli_run::Run r = quorvel({"generate", c.kind, std::to_string(c.bits)});
        ASSERT_EQ(r.exit_code, 0) << c.kind << ": " << r.err;
        EXPECT_EQ(r.out.find("\r"), std::string::npos) << c.kind << ": LF line ends on Linux";
        EXPECT_EQ(lines(r.out).at(0), c.header) << c.kind;
        const std::size_t bits = std::string(c.kind) == "rsa" ? c.bits / 2 : c.bits;
        EXPECT_TRUE(gmp_prime(decimal_section(r.out, c.number), bits)) << c.kind << ":\n" << r.out;
    }
}

TEST(GenerateCli, JsonAndCountGiveOneObjectPerGeneration) {
    const cli_run::Run r = quorvel({"generate", "rsa", "128", "--json", "--count", "3"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> objects = lines(r.out);
    ASSERT_EQ(objects.size(), 3u) << r.out;
    for (const std::string& json : objects) {
        EXPECT_EQ(json_field(json, "kind"), "rsa");
        EXPECT_EQ(json_field(json, "bits"), "128");
        EXPECT_EQ(json_field(json, "n_bits"), "128");
        EXPECT_EQ(json_field(json, "valid_e"), "[65537]");
        EXPECT_TRUE(gmp_prime(json_field(json, "p"), 64)) << json;
        EXPECT_TRUE(gmp_prime(json_field(json, "q"), 64)) << json;
        EXPECT_GT(std::stoi(json_field(json, "distance_bits")), 1) << json;
    }
    const cli_run::Run small = quorvel({"generate", "rsa", "10", "--json"});
    EXPECT_EQ(json_field(small.out, "p"), "31");
    EXPECT_EQ(json_field(small.out, "q"), "29");
    EXPECT_EQ(json_field(small.out, "n"), "899");
    EXPECT_EQ(json_field(small.out, "valid_e"), "[17,257]");
    EXPECT_EQ(json_field(small.out, "exact"), "true");
}

TEST(GenerateCli, BadKindsAndSizesExit2WithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"generate"},
        {"generate", "rsa"},
        {"generate", "prime", "64"},
        {"generate", "rsa", "9"},
        {"generate", "rsa", "2049"},
        {"generate", "safe", "2"},
        {"generate", "general", "4097"},
        {"generate", "general", "1"},
        {"generate", "general", "64x"},
        {"generate", "general", "-5"},
        {"generate", "general", "99999999999999999999"},
        {"generate", "general", "64", "--count", "0"},
        {"generate", "general", "64", "--count"},
        {"generate", "general", "64", "--fast"},
        {"generate", "general", "64", "65"},
    };
    for (const auto& args : bad) {
        const cli_run::Run r = quorvel(args);
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        EXPECT_EQ(r.exit_code, 2) << joined;
        EXPECT_EQ(lines(r.err).size(), 1u) << joined << ": " << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST(GenerateCli, CtrlCCancelsALongGeneration) {
    const cli_run::Run r = quorvel({"generate", "safe", "4096"}, 300);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_EQ(r.err, "Generation cancelled.\n");
    EXPECT_EQ(r.out, "");
}

namespace {

std::string write_temp(const std::string& text) {
    char path[] = "/tmp/quorvel-certificate-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written ? path : "";
}

// R_0 with its last digit changed: R_0 + 1, or R_0 - 9 for a last 9.
std::string with_r0_changed(std::string json) {
    const std::size_t at = json.find("\"R\":\"");
    const std::size_t last = json.find('"', at + 5) - 1;
    json[last] = json[last] == '9' ? '0' : static_cast<char>(json[last] + 1);
    return json;
}

}  // namespace

TEST(GenerateCli, CertificateCommandChecksWhatGenerateWrote) {
    const cli_run::Run json = quorvel({"generate", "proven", "512", "--json"});
    const cli_run::Run text = quorvel({"generate", "proven", "768"});
    ASSERT_EQ(json.exit_code, 0);
    ASSERT_EQ(text.exit_code, 0);
    const struct {
        const char* what;
        std::string contents;
        int exit_code;
        std::string out;
    } cases[] = {
        {"the JSON line", json.out, 0, "holds: all 5 steps check out, so p_0 (512 bits) is prime\n"},
        {"the report", text.out, 0, "holds: all 5 steps check out, so p_0 (768 bits) is prime\n"},
        {"R_0 changed", with_r0_changed(json.out), 1,
         "fails at p_0: p is not 2 R q + 1 for the prime q below it\n"},
        {"cut short", json.out.substr(0, json.out.size() / 2), 2, ""},
        {"no certificate", "RANDOM PRIME - 64 bits\n", 2, ""},
    };
    for (const auto& c : cases) {
        const std::string path = write_temp(c.contents);
        ASSERT_FALSE(path.empty());
        const cli_run::Run r = quorvel({"certificate", path});
        unlink(path.c_str());
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        if (c.exit_code == 2) {
            EXPECT_EQ(lines(r.err).size(), 1u) << c.what << ": " << r.err;
        }
    }
    EXPECT_EQ(quorvel({"certificate", "/nonexistent/certificate.json"}).exit_code, 2);
    EXPECT_EQ(quorvel({"certificate"}).exit_code, 2);
}
