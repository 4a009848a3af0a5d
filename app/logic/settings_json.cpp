// The settings file's JSON: a lenient reader for one flat object of
// strings and bare tokens (numbers, true, false), and the writer.
//
// Reader: after an optional UTF-8 byte-order mark and blanks comes "{";
// then members separated by any blanks and commas until "}" (anything
// after it is ignored). A key is a JSON string; a value is a string or a
// bare token that begins with "-", a digit, "t" or "f" ("true" reads as 1,
// "false" as 0). Anything else - a missing "{" or ":", a key that is not a
// string, an empty token, a nested object or array, an unterminated string,
// the end before "}" - makes the file damaged. Too long a key is skipped;
// too long a value is kept empty.
//
// Writer: keys and string values are escaped alike (every byte below 0x20
// as \u00XX, and the double quote and backslash behind a backslash). A
// number entry is written bare only when its text reads back as the same
// bare token; any other text (an empty one, say) is written as a string,
// so the file the program writes is always one it can read again.
#include "app/logic/settings_json.h"

#include <algorithm>

#include "i18n/text_format.h"
#include "i18n/utf.h"

namespace {

constexpr std::size_t KEY_BYTES_MAX = 127;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool ends_token(char c) {
    return c == ',' || c == '}' || is_blank(c);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Reader {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at >= text.size(); }
    char peek() const { return text[at]; }
    void skip_blanks() {
        while (!done() && is_blank(peek())) ++at;
    }

    // Four hex digits at the reading point, or -1 (nothing consumed).
    int read_hex4() {
        if (text.size() - at < 4) return -1;
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hex_value(text[at + i]);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        at += 4;
        return value;
    }

    // A \u escape after the "u": a surrogate pair written as two escapes
    // becomes one character; a lone surrogate becomes U+FFFD.
    char32_t read_unicode_escape() {
        const int first = read_hex4();
        if (first < 0) return U'u';  // not an escape: the letter stands for itself
        if (first < 0xD800 || first > 0xDFFF) return static_cast<char32_t>(first);
        if (first <= 0xDBFF && text.substr(at, 2) == "\\u") {
            const std::size_t back = at;
            at += 2;
            const int second = read_hex4();
            if (second >= 0xDC00 && second <= 0xDFFF)
                return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00);
            at = back;
        }
        return REPLACEMENT_CHARACTER;
    }

    // A JSON string at the opening quote, decoded; false when unterminated.
    // Bytes beyond the cap are dropped but the string is read to its end.
    bool read_string(std::string& out, std::size_t cap, bool& too_long) {
        ++at;  // the opening quote
        out.clear();
        too_long = false;
        const auto put = [&](const std::string& bytes) {
            if (out.size() + bytes.size() > cap)
                too_long = true;
            else
                out += bytes;
        };
        while (!done()) {
            char c = text[at++];
            if (c == '"') return true;
            if (c != '\\') {
                put(std::string(1, c));
                continue;
            }
            if (done()) return false;
            c = text[at++];
            std::string bytes;
            switch (c) {
                case 'b':
                    bytes = "\b";
                    break;
                case 'f':
                    bytes = "\f";
                    break;
                case 'n':
                    bytes = "\n";
                    break;
                case 'r':
                    bytes = "\r";
                    break;
                case 't':
                    bytes = "\t";
                    break;
                case 'u':
                    append_utf8(bytes, read_unicode_escape());
                    break;
                default:
                    bytes = std::string(1, c);
                    break;
            }
            put(bytes);
        }
        return false;
    }

    // A bare token up to the next comma, "}", or blank; false when it is
    // empty, starts with another character, or runs to the end of the text.
    bool read_token(std::string& out, bool& too_long) {
        const std::size_t start = at;
        while (!done() && !ends_token(peek())) ++at;
        if (done() || at == start) return false;
        const char first = text[start];
        if (first != '-' && first != 't' && first != 'f' && !(first >= '0' && first <= '9')) return false;
        out = std::string(text.substr(start, at - start));
        too_long = out.size() > SETTINGS_VALUE_BYTES_MAX;
        if (out == "true") out = "1";
        if (out == "false") out = "0";
        return true;
    }
};

bool read_member(Reader& r, std::vector<SettingsEntry>& entries) {
    if (r.peek() != '"') return false;
    std::string key, value;
    bool key_too_long = false, value_too_long = false;
    if (!r.read_string(key, KEY_BYTES_MAX, key_too_long)) return false;
    r.skip_blanks();
    if (r.done() || r.peek() != ':') return false;
    ++r.at;
    r.skip_blanks();
    if (r.done()) return false;
    const bool is_string = r.peek() == '"';
    const bool read = is_string ? r.read_string(value, SETTINGS_VALUE_BYTES_MAX, value_too_long)
                                : r.read_token(value, value_too_long);
    if (!read) return false;

    SettingsEntry entry;
    entry.key = settings_utf16(key);
    entry.value = value_too_long ? std::u16string() : settings_utf16(value);
    entry.is_number = !is_string;
    if (entry.value.size() > SETTINGS_VALUE_MAX) entry.value.clear();
    if (key_too_long || entry.key.size() > SETTINGS_KEY_MAX || entry.key == u"format") return true;
    put_settings_entry(entries, std::move(entry));
    return true;
}

// Reads back exactly as the same bare token.
bool writes_bare(const std::u16string& value) {
    if (value.empty() || value == u"true" || value == u"false") return false;
    const char16_t first = value[0];
    if (first != u'-' && first != u't' && first != u'f' && !(first >= u'0' && first <= u'9')) return false;
    return std::none_of(value.begin(), value.end(), [](char16_t c) {
        return c < 0x20 || c == u' ' || c == u',' || c == u'}' || c == u'"' || c == u'\\' || c >= 0x80;
    });
}

void append_json_string(std::string& out, const std::u16string& text) {
    out += '"';
    for (const char byte : settings_utf8(text)) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x20) {
            out += format_utf8("\\u%04x", {static_cast<unsigned>(b)});
        } else {
            if (b == '"' || b == '\\') out += '\\';
            out += byte;
        }
    }
    out += '"';
}

}  // namespace

void put_settings_entry(std::vector<SettingsEntry>& entries, SettingsEntry entry) {
    for (SettingsEntry& e : entries) {
        if (e.key != entry.key) continue;
        e = std::move(entry);
        return;
    }
    if (entries.size() < SETTINGS_ENTRIES_MAX) entries.push_back(std::move(entry));
}

bool parse_settings_json(std::string_view text, std::vector<SettingsEntry>& entries) {
    entries.clear();
    Reader r{text};
    if (text.substr(0, 3) == "\xEF\xBB\xBF") r.at = 3;
    r.skip_blanks();
    if (r.done() || r.peek() != '{') return false;
    ++r.at;
    for (;;) {
        while (!r.done() && (is_blank(r.peek()) || r.peek() == ',')) ++r.at;
        if (r.done()) break;
        if (r.peek() == '}') return true;
        if (!read_member(r, entries)) break;
    }
    entries.clear();
    return false;
}

std::string settings_json_text(const std::vector<SettingsEntry>& entries) {
    std::string out = "{\n  \"format\": 1";
    for (const SettingsEntry& e : entries) {
        out += ",\n  ";
        append_json_string(out, e.key);
        out += ": ";
        if (e.is_number && writes_bare(e.value))
            out += settings_utf8(e.value);
        else
            append_json_string(out, e.value);
    }
    out += "\n}\n";
    return out;
}

std::u16string settings_utf16(std::string_view utf8) {
    std::u16string out;
    const std::string text(utf8);  // NUL-terminated for the decoder
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '\0') {
            out += u'\0';
            ++p;
        } else {
            append_utf16(out, next_code_point(p));
        }
    }
    return out;
}

std::string settings_utf8(const std::u16string& text) {
    std::string out;
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.size();
    while (p < end) {
        if (*p == u'\0') {
            out += '\0';
            ++p;
        } else {
            append_utf8(out, next_code_point(p));
        }
    }
    return out;
}
