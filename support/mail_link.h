// The "mailto:" link that puts a report into an e-mail to the support
// address: every part percent-encoded, the whole link at most 2,400 bytes.
#pragma once
#include <cstddef>
#include <string>

constexpr std::size_t MAIL_LINK_MAX = 2400;
constexpr std::size_t MAIL_LINK_BUFFER_MIN = 128;
constexpr std::size_t MAIL_BODY_ENCODED_MAX = 1800;
constexpr std::size_t MAIL_BODY_PIECE_MAX = 510;
constexpr std::size_t MAIL_LINK_MARGIN = 4;

// The sentence that ends a body too long for a link.
constexpr const char* MAIL_BODY_CUT_NOTE =
    "\r\n(The report is longer than an e-mail link can carry: please attach the report file from the "
    "folder the program opened.)\r\n";

// Writes "mailto:ADDRESS?subject=SUBJECT&body=BODY" into buffer (with a
// terminating NUL) and returns its length; 0 and nothing written when the
// buffer is smaller than 128 bytes or the address alone does not fit. A
// subject that does not fit is cut; the body goes in line by line and
// stops, with the note above, where the next piece would pass 1,800
// encoded bytes or come within 4 bytes of the limit. Every cut falls on a
// UTF-8 character boundary.
std::size_t mail_link(const char* address, const char* subject, const char* body, char* buffer,
                      std::size_t size);

// Percent-encoding: A-Z, a-z, 0-9, "-", ".", "_" and "~" stay; every other
// byte becomes "%" and two upper-case hex digits.
std::string percent_encode(const char* text, std::size_t length);
std::size_t percent_encoded_length(const char* text, std::size_t length);

// The subject of a report's e-mail: "Quorvel 3.19.0 crash report" or
// "Quorvel 3.19.0 not responding report".
std::string report_mail_subject(const char* product, const char* version, bool hang);
