// quorvel isprime N [--json]: is N prime? Exact below 2^64.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "core/prime_u64.h"

namespace {

// Decimal digits only, at most 2^64 - 1; false on anything else.
bool read_u64_decimal(const char* text, u64& value) {
    if (*text == '\0') return false;
    u128 acc = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        acc = acc * 10 + static_cast<unsigned>(*p - '0');
        if (acc > ~u64{0}) return false;
    }
    value = static_cast<u64>(acc);
    return true;
}

int bit_length_u64(u64 v) { return v == 0 ? 0 : 64 - __builtin_clzll(v); }

}  // namespace

int cmd_isprime(const CliArgs& args) {
    const char* number = nullptr;
    bool json = false;
    for (int i = 0; i < args.count; ++i) {
        std::string arg = args.values[i];
        if (arg == "--json") json = true;
        else if (arg.rfind("--", 0) == 0) return cli_usage_error("unknown option " + arg);
        else if (number == nullptr) number = args.values[i];
        else return cli_usage_error("isprime takes one number");
    }
    if (number == nullptr) return cli_usage_error("usage: quorvel isprime N [--json]");
    u64 n = 0;
    if (!read_u64_decimal(number, n)) return cli_usage_error("N must be a decimal number below 2^64");

    bool prime = prime_test_u64(n);
    const char* result = prime ? "prime" : "composite";
    if (json) {
        std::printf("{\"input\":\"%llu\",\"bits\":%d,\"result\":\"%s\",\"exact\":true}\n",
                    static_cast<unsigned long long>(n), bit_length_u64(n), result);
    } else {
        std::printf("%s\n", result);
    }
    return EXIT_DONE;
}
