// Two forms are read.
//
// JSON (quorvel generate proven --json): the first "certificate" key
// followed by a list of objects, from the result down, each with "p" (a
// decimal string) and "bits" (a number), and "R" (a decimal string) and "a"
// (a number) on every step but the last. Other keys of an object are passed
// over when their values are strings or numbers.
//
// Plain text (the report): the lines "p_i (B bits) = D" for i = 0, 1, ...
// in order, each followed by "R_i = D" and "a_i = N" unless it is the last
// step. D is a decimal number whose digits may be grouped with commas.
//
// Numbers go through parse_number (decimal, at most 4,096 bits).
#include "generate/certificate_read.h"

#include <cstdint>
#include <string>

#include "core/number_format.h"
#include "core/number_text.h"

namespace {

constexpr int SMALL_NUMBER_MAX_DIGITS = 9;  // sizes and bases fit an int32 with room

struct Reader {
    const char* text;
    std::size_t length;
    std::size_t at = 0;
    CertificateRead result;

    bool fail(CertificateReadStatus status, const std::string& message) {
        if (result.status == CertificateReadStatus::not_found || result.status == CertificateReadStatus::ok) {
            result.status = status;
            result.message = message;
        }
        return false;
    }
    bool malformed(const std::string& message) { return fail(CertificateReadStatus::malformed, message); }

    bool end() const { return at >= length; }
    char peek() const { return end() ? '\0' : text[at]; }
    void skip_blanks() {
        while (!end() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    }
    bool take(char c) {
        skip_blanks();
        if (peek() != c) return false;
        ++at;
        return true;
    }
};

// A decimal number of up to 4,096 bits, digits grouped with commas allowed.
bool read_big(Reader& r, const std::string& digits, BigNum& out, const std::string& what) {
    if (digits.empty() || digits.find_first_not_of("0123456789,") != std::string::npos)
        return r.malformed(what + " is not a decimal number");
    const std::u16string wide(digits.begin(), digits.end());
    const int code = parse_number(wide.data(), wide.size(), out);
    if (code == PARSE_TOO_LARGE)
        return r.fail(CertificateReadStatus::too_large, what + " is above 2^4096 - 1");
    if (code != PARSE_OK) return r.malformed(what + " is not a decimal number");
    return true;
}

bool read_small(Reader& r, const std::string& digits, std::int32_t& out, const std::string& what) {
    if (digits.empty() || digits.size() > SMALL_NUMBER_MAX_DIGITS ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return r.malformed(what + " is not a small whole number");
    out = static_cast<std::int32_t>(std::stol(digits));
    return true;
}

// ---- JSON -----------------------------------------------------------------------------

// A JSON string without escapes (the writer never needs them).
bool json_string(Reader& r, std::string& out) {
    if (!r.take('"')) return r.malformed("a string was expected at byte " + std::to_string(r.at));
    out.clear();
    while (!r.end() && r.peek() != '"') {
        if (r.peek() == '\\' || static_cast<unsigned char>(r.peek()) < 0x20)
            return r.malformed("a string holds an escape or a control character at byte " +
                               std::to_string(r.at));
        out += r.text[r.at++];
    }
    if (!r.take('"')) return r.malformed("a string does not end");
    return true;
}

// A string or a bare number; quoted tells which.
bool json_value(Reader& r, std::string& out, bool& quoted) {
    r.skip_blanks();
    quoted = r.peek() == '"';
    if (quoted) return json_string(r, out);
    out.clear();
    while (!r.end() && ((r.peek() >= '0' && r.peek() <= '9') || r.peek() == '-' || r.peek() == '.'))
        out += r.text[r.at++];
    if (out.empty()) return r.malformed("a value was expected at byte " + std::to_string(r.at));
    return true;
}

bool json_step(Reader& r, Certificate& c, int i) {
    if (!r.take('{')) return r.malformed("step " + std::to_string(i) + " is not an object");
    bool have_p = false, have_bits = false, have_r = false, have_a = false;
    const std::string step = "step " + std::to_string(i);
    if (!r.take('}')) {
        do {
            std::string key, value;
            bool quoted = false;
            if (!json_string(r, key) || !r.take(':') || !json_value(r, value, quoted))
                return r.malformed(r.result.message.empty() ? step + ": a member is malformed"
                                                            : r.result.message);
            if (key == "p" || key == "R") {
                if (!quoted) return r.malformed(step + ": " + key + " must be a decimal number in quotes");
                if (!read_big(r, value, key == "p" ? c.primes[i] : c.multipliers[i], step + ": " + key))
                    return false;
                (key == "p" ? have_p : have_r) = true;
            } else if (key == "bits" || key == "a") {
                if (quoted) return r.malformed(step + ": " + key + " must be a number without quotes");
                if (!read_small(r, value, key == "bits" ? c.sizes[i] : c.bases[i], step + ": " + key))
                    return false;
                if (key == "a" && c.bases[i] == 0)
                    return r.malformed(step + ": a base of 0 (the last step has none)");
                (key == "bits" ? have_bits : have_a) = true;
            }
        } while (r.take(','));
        if (!r.take('}')) return r.malformed(step + " does not end with }");
    }
    if (!have_p || !have_bits) return r.malformed(step + " lacks p or bits");
    if (have_r != have_a) return r.malformed(step + " has R without a, or a without R");
    return true;
}

bool read_json(Reader& r, std::size_t key_at, Certificate& c) {
    r.at = key_at + std::string("\"certificate\"").size();
    if (!r.take(':') || !r.take('[')) return r.malformed("\"certificate\" is not followed by a list");
    int steps = 0;
    if (!r.take(']')) {
        do {
            if (steps == CERTIFICATE_MAX_STEPS)
                return r.fail(CertificateReadStatus::too_large, "more than 24 steps");
            if (!json_step(r, c, steps)) return false;
            ++steps;
        } while (r.take(','));
        if (!r.take(']')) return r.malformed("the list of steps does not end with ]");
    }
    c.steps = steps;
    return true;
}

// ---- Plain text -----------------------------------------------------------------------

struct Line {
    std::string text;
    int number;
};

bool next_line(Reader& r, Line& line, int& number) {
    if (r.end()) return false;
    const std::size_t start = r.at;
    while (!r.end() && r.peek() != '\n') ++r.at;
    std::size_t stop = r.at;
    if (!r.end()) ++r.at;
    if (stop > start && r.text[stop - 1] == '\r') --stop;
    line.text.assign(r.text + start, stop - start);
    line.number = ++number;
    return true;
}

// "prefix" followed by the rest of the line; the rest is returned.
bool after(const std::string& line, const std::string& prefix, std::string& rest) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    rest = line.substr(prefix.size());
    return true;
}

bool read_text(Reader& r, std::size_t first_line_at, Certificate& c) {
    r.at = first_line_at;
    int number = 0;
    Line line;
    int steps = 0;
    bool pending_multiplier = false;  // the step has R but not yet a
    while (next_line(r, line, number)) {
        const std::string where = "line " + std::to_string(line.number);
        std::string rest;
        const std::string index = std::to_string(steps);
        if (after(line.text, "p_" + index + " (", rest)) {
            if (pending_multiplier)
                return r.malformed(where + ": p_" + index + " before a_" + std::to_string(steps - 1));
            if (steps == CERTIFICATE_MAX_STEPS)
                return r.fail(CertificateReadStatus::too_large, "more than 24 steps");
            const std::size_t bits_end = rest.find(" bits) = ");
            if (bits_end == std::string::npos) return r.malformed(where + ": expected \"p_i (B bits) = D\"");
            if (!read_small(r, rest.substr(0, bits_end), c.sizes[steps], where + ": the size") ||
                !read_big(r, rest.substr(bits_end + 9), c.primes[steps], where + ": p_" + index))
                return false;
            ++steps;
            continue;
        }
        if (steps == 0) continue;
        const std::string last = std::to_string(steps - 1);
        if (after(line.text, "R_" + last + " = ", rest)) {
            if (!read_big(r, rest, c.multipliers[steps - 1], where + ": R_" + last)) return false;
            pending_multiplier = true;
        } else if (after(line.text, "a_" + last + " = ", rest)) {
            if (!pending_multiplier) return r.malformed(where + ": a_" + last + " without R_" + last);
            if (!read_small(r, rest, c.bases[steps - 1], where + ": a_" + last)) return false;
            if (c.bases[steps - 1] == 0) return r.malformed(where + ": a base of 0 (the last step has none)");
            pending_multiplier = false;
        }
    }
    if (pending_multiplier) return r.malformed("the last step has R but no a");
    c.steps = steps;
    return true;
}

// Where the first "p_0 (" line starts, or npos.
std::size_t first_step_line(const char* text, std::size_t length) {
    const std::string view(text, length);
    std::size_t at = 0;
    while ((at = view.find("p_0 (", at)) != std::string::npos) {
        if (at == 0 || view[at - 1] == '\n') return at;
        ++at;
    }
    return std::string::npos;
}

}  // namespace

std::string certificate_to_json(const Certificate& c) {
    static thread_local char digits[DECIMAL_DIGITS_MAX + 1];
    auto decimal = [&](const BigNum& n) {
        format_digits(n, 10, digits, sizeof digits);
        return std::string("\"") + digits + "\"";
    };
    std::string out = "[";
    for (int i = 0; i < c.steps; ++i) {
        if (i > 0) out += ",";
        out += "{\"p\":" + decimal(c.primes[i]) + ",\"bits\":" + std::to_string(c.sizes[i]);
        if (c.bases[i] != 0)
            out += ",\"R\":" + decimal(c.multipliers[i]) + ",\"a\":" + std::to_string(c.bases[i]);
        out += "}";
    }
    return out + "]";
}

CertificateRead certificate_read(const char* text, std::size_t length, Certificate& certificate) {
    certificate = Certificate{};
    Reader r{text, length, 0, {}};
    if (length > CERTIFICATE_FILE_MAX_BYTES) {
        r.fail(CertificateReadStatus::too_large, "the file is larger than 1 MB");
        return r.result;
    }
    const std::string view(text, length);
    const std::size_t key = view.find("\"certificate\"");
    bool read = false;
    if (key != std::string::npos) {
        read = read_json(r, key, certificate);
    } else {
        const std::size_t first = first_step_line(text, length);
        if (first == std::string::npos) {
            r.result.message = "no certificate found (neither a \"certificate\" list nor p_0 lines)";
            return r.result;
        }
        read = read_text(r, first, certificate);
    }
    if (!read) {
        certificate = Certificate{};
        return r.result;
    }
    r.result.status = CertificateReadStatus::ok;
    r.result.message.clear();
    return r.result;
}
