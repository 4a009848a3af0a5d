// Writing a certificate as JSON, and reading it back from what the program
// wrote: the JSON line of
// `quorvel generate proven --json` or the plain-text report that File > Copy
// Result copies. The text comes from outside, so every limit is checked and
// nothing in it can make the reader run long or write past a field.
#pragma once
#include <cstddef>
#include <string>

#include "generate/generation_job.h"

constexpr std::size_t CERTIFICATE_FILE_MAX_BYTES = 1 << 20;

enum class CertificateReadStatus {
    ok,
    not_found,  // neither a "certificate" list nor p_0 lines
    malformed,  // the message says where and what
    too_large,  // more than 1 MB, more than 24 steps, or a number above 2^4096 - 1
};

struct CertificateRead {
    CertificateReadStatus status = CertificateReadStatus::not_found;
    std::string message;  // for anything but ok: one line, English
};

// The certificate as the JSON list that certificate_read reads back: one
// object per step from the result down, {"p":"D","bits":B,"R":"D","a":A},
// the last step without R and a.
std::string certificate_to_json(const Certificate& certificate);

// Reads the certificate in text (either form, LF or CRLF line ends). On ok,
// certificate holds the steps as written, to be checked by certificate_check.
CertificateRead certificate_read(const char* text, std::size_t length, Certificate& certificate);
