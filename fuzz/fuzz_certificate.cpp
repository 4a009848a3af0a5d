// libFuzzer target for the certificate reader (outside input of quorvel
// certificate): any bytes give one of its statuses without a crash; a
// failure leaves no certificate, and a certificate that is read can be
// written as JSON and read back the same. Small certificates are also
// checked step by step (large ones cost seconds a run, which would starve
// the fuzzer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "generate/certificate.h"
#include "generate/certificate_read.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

constexpr int CHECK_MAX_BITS = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Certificate certificate, again;
    const CertificateRead read = certificate_read(reinterpret_cast<const char*>(data), size, certificate);
    if (read.status != CertificateReadStatus::ok) {
        require(certificate.steps == 0);
        require(!read.message.empty());
        return 0;
    }
    require(certificate.steps >= 0 && certificate.steps <= CERTIFICATE_MAX_STEPS);
    const std::string json = "{\"certificate\":" + certificate_to_json(certificate) + "}";
    require(certificate_read(json.data(), json.size(), again).status == CertificateReadStatus::ok);
    require(again.steps == certificate.steps);
    bool small = true;
    for (int i = 0; i < certificate.steps; ++i) {
        require(bn_cmp(again.primes[i], certificate.primes[i]) == 0);
        require(bn_cmp(again.multipliers[i], certificate.multipliers[i]) == 0);
        require(again.bases[i] == certificate.bases[i] && again.sizes[i] == certificate.sizes[i]);
        small = small && bn_bit_length(certificate.primes[i]) <= CHECK_MAX_BITS &&
                bn_bit_length(certificate.multipliers[i]) <= CHECK_MAX_BITS;
    }
    if (small) {
        const CertificateCheck check = certificate_check(certificate);
        require((check.fault == CertificateFault::none) == (certificate_verify(certificate) == 1));
    }
    return 0;
}
