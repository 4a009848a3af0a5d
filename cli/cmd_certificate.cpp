// quorvel certificate FILE: checks a proven prime's certificate, as written
// by `quorvel generate proven --json` or copied from the report, step by
// step from the bottom prime up. Prints one line: that every step holds
// (exit 0), or the first step that fails and why (exit 1); a file that
// cannot be read or is not a certificate exits 2 with one line.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "generate/certificate.h"
#include "generate/certificate_read.h"
#include "support/file_save.h"

namespace {

const char* fault_text(CertificateFault fault) {
    switch (fault) {
        case CertificateFault::step_count:
            return "the certificate has no steps or more than 24";
        case CertificateFault::size:
            return "the prime does not have the number of bits given";
        case CertificateFault::not_exact:
            return "the prime is not below 2^64 and prime by the exact test";
        case CertificateFault::chain_ends:
            return "no prime below it proves it";
        case CertificateFault::bad_base:
            return "its base is below 2";
        case CertificateFault::equation:
            return "p is not 2 R q + 1 for the prime q below it";
        case CertificateFault::square:
            return "q^2 is not above p, so Pocklington's theorem does not apply";
        case CertificateFault::pocklington:
            return "a^(p-1) is not 1 mod p, or gcd(a^(2R) - 1, p) is not 1";
        default:
            return "";
    }
}

}  // namespace

int cmd_certificate(const CliArgs& args) {
    if (args.count != 1 || std::string(args.values[0]).rfind("--", 0) == 0)
        return cli_usage_error("usage: " CERTIFICATE_USAGE);
    const std::string path = args.values[0];
    const FileContents file = read_file(path, CERTIFICATE_FILE_MAX_BYTES);
    if (file.status == ReadStatus::too_large)
        return cli_usage_error(path + ": larger than 1 MB, not a certificate");
    if (file.status != ReadStatus::ok) return cli_usage_error("cannot read " + path);
    const auto certificate = std::make_unique<Certificate>();  // about 26 KB: not on the stack
    const CertificateRead read = certificate_read(file.data.data(), file.data.size(), *certificate);
    if (read.status != CertificateReadStatus::ok) return cli_usage_error(path + ": " + read.message);
    const CertificateCheck check = certificate_check(*certificate);
    const int steps = certificate->steps;
    const int bits = certificate->sizes[0];
    if (check.fault != CertificateFault::none) {
        if (check.fault == CertificateFault::step_count)
            std::printf("fails: %s\n", fault_text(check.fault));
        else
            std::printf("fails at p_%d: %s\n", check.step, fault_text(check.fault));
        return EXIT_FAILED;
    }
    std::printf("holds: all %d steps check out, so p_0 (%d bits) is prime\n", steps, bits);
    return EXIT_DONE;
}
