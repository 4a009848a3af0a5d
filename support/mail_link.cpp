// The mail link. Everything from the report is percent-encoded, so no text
// in it can end the body early or add a header ("&cc=", "#", "%0A" are all
// encoded again); pieces are cut only between UTF-8 characters, so the
// mail program never receives half a character.
#include "support/mail_link.h"

#include <cstring>
#include <vector>

#include "platform/fixed_text.h"

namespace {

bool stays(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The longest prefix of text, at a character boundary, whose encoding fits budget bytes.
std::size_t prefix_fitting(const char* text, std::size_t length, std::size_t budget) {
    std::size_t used = 0, at = 0;
    while (at < length && used + (stays(static_cast<unsigned char>(text[at])) ? 1 : 3) <= budget)
        used += stays(static_cast<unsigned char>(text[at++])) ? 1 : 3;
    return utf8_cut_length(text, length, at);
}

struct Piece {
    const char* text;
    std::size_t length;
};

// The body's lines (each with its line end), long lines split into pieces
// of at most 510 bytes at character boundaries.
std::vector<Piece> body_pieces(const char* body) {
    std::vector<Piece> pieces;
    const std::size_t length = std::strlen(body);
    std::size_t at = 0;
    while (at < length) {
        const char* line_end = static_cast<const char*>(std::memchr(body + at, '\n', length - at));
        const std::size_t line_length =
            line_end != nullptr ? static_cast<std::size_t>(line_end - body) + 1 - at : length - at;
        std::size_t piece = utf8_cut_length(body + at, line_length, MAIL_BODY_PIECE_MAX);
        if (piece == 0) piece = line_length < MAIL_BODY_PIECE_MAX ? line_length : MAIL_BODY_PIECE_MAX;
        pieces.push_back({body + at, piece});
        at += piece;
    }
    return pieces;
}

}  // namespace

std::size_t percent_encoded_length(const char* text, std::size_t length) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) n += stays(static_cast<unsigned char>(text[i])) ? 1 : 3;
    return n;
}

std::string percent_encode(const char* text, std::size_t length) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(percent_encoded_length(text, length));
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (stays(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::size_t mail_link(const char* address, const char* subject, const char* body, char* buffer,
                      std::size_t size) {
    if (buffer == nullptr || size < MAIL_LINK_BUFFER_MIN) return 0;
    const std::size_t limit = size - 1 < MAIL_LINK_MAX ? size - 1 : MAIL_LINK_MAX;
    std::string link = "mailto:" + percent_encode(address, std::strlen(address)) + "?subject=";
    if (link.size() + std::strlen("&body=") > limit) return 0;

    const std::size_t subject_length = std::strlen(subject);
    const std::size_t subject_room = limit - link.size() - std::strlen("&body=");
    link += percent_encode(subject, prefix_fitting(subject, subject_length, subject_room));
    link += "&body=";

    std::string encoded_body;
    std::vector<std::size_t> piece_ends;  // where each piece ends in encoded_body
    bool stopped = false;
    for (const Piece& piece : body_pieces(body)) {
        const std::size_t piece_bytes = percent_encoded_length(piece.text, piece.length);
        if (encoded_body.size() + piece_bytes > MAIL_BODY_ENCODED_MAX ||
            link.size() + encoded_body.size() + piece_bytes + MAIL_LINK_MARGIN > limit) {
            stopped = true;
            break;
        }
        encoded_body += percent_encode(piece.text, piece.length);
        piece_ends.push_back(encoded_body.size());
    }
    if (stopped) {
        // The note goes in whole, in place of the last pieces when it needs
        // their room; only a buffer too small for it alone gets part of it.
        const std::size_t note_length = std::strlen(MAIL_BODY_CUT_NOTE);
        const std::size_t note_bytes = percent_encoded_length(MAIL_BODY_CUT_NOTE, note_length);
        while (!piece_ends.empty() && link.size() + encoded_body.size() + note_bytes > limit) {
            piece_ends.pop_back();
            encoded_body.resize(piece_ends.empty() ? 0 : piece_ends.back());
        }
        const std::size_t note_room = limit - link.size() - encoded_body.size();
        encoded_body +=
            percent_encode(MAIL_BODY_CUT_NOTE, prefix_fitting(MAIL_BODY_CUT_NOTE, note_length, note_room));
    }
    link += encoded_body;
    std::memcpy(buffer, link.data(), link.size());
    buffer[link.size()] = '\0';
    return link.size();
}

std::string report_mail_subject(const char* product, const char* version, bool hang) {
    return std::string(product) + " " + version + " " + (hang ? "not responding" : "crash") + " report";
}
