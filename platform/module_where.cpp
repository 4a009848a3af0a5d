// Address texts for crash reports, and the reading of the Linux mapping
// list (/proc/self/maps: "start-end perms offset dev inode path" a line)
// that names the module of an address without the loader's lock.
#include "platform/module_where.h"

#include "platform/fixed_text.h"

namespace {

constexpr std::size_t NAME_COPY_MAX = 256;

struct MapsLine {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    const char* path = nullptr;
    std::size_t path_length = 0;
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex(const char*& at, const char* end, std::uint64_t& value) {
    value = 0;
    const char* first = at;
    while (at < end && hex_value(*at) >= 0) value = value * 16 + static_cast<unsigned>(hex_value(*at++));
    return at != first;
}

void skip_field(const char*& at, const char* end) {
    while (at < end && *at != ' ' && *at != '\n') ++at;
    while (at < end && *at == ' ') ++at;
}

// Reads the line at `at` and moves past it; false at the end of the text.
bool next_line(const char*& at, const char* end, MapsLine& line) {
    if (at >= end) return false;
    const char* line_end = at;
    while (line_end < end && *line_end != '\n') ++line_end;
    line = MapsLine{};
    const char* p = at;
    bool ok =
        read_hex(p, line_end, line.start) && p < line_end && *p++ == '-' && read_hex(p, line_end, line.end);
    if (ok) {
        while (p < line_end && *p == ' ') ++p;
        for (int field = 0; field < 4; ++field) skip_field(p, line_end);  // perms, offset, dev, inode
        line.path = p;
        line.path_length = static_cast<std::size_t>(line_end - p);
    }
    if (!ok) line = MapsLine{};
    at = line_end < end ? line_end + 1 : end;
    return true;
}

bool same_path(const MapsLine& line, const char* path, std::size_t length) {
    if (line.path_length != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (line.path[i] != path[i]) return false;
    return true;
}

}  // namespace

void format_module_where(char* out, std::size_t size, const char* module_path, std::uint64_t offset) {
    if (size == 0) return;
    const char* name = module_path;
    for (const char* c = module_path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    char offset_text[24];
    FixedText off(offset_text, sizeof offset_text);
    off.append("+0x");
    off.append_hex(offset, 1, false);
    FixedText t(out, size);
    const std::size_t name_room = size - 1 > off.length ? size - 1 - off.length : 0;
    const std::size_t name_length = fixed_text_length(name);
    t.append(name, utf8_cut_length(name, name_length, name_room));
    t.append(offset_text);
}

void format_address_where(char* out, std::size_t size, std::uint64_t address) {
    FixedText t(out, size);
    t.append("0x");
    t.append_hex(address, 1, false);
}

bool find_module_in_maps(const char* maps, std::size_t length, std::uint64_t address, ModuleSpan& found) {
    const char* end = maps + length;
    MapsLine line;
    const char* holder = nullptr;
    std::size_t holder_length = 0;
    for (const char* at = maps; next_line(at, end, line);) {
        if (address < line.start || address >= line.end) continue;
        // Anonymous memory and the kernel's pseudo files ("[stack]") are not modules.
        if (line.path_length == 0 || line.path[0] != '/') return false;
        holder = line.path;
        holder_length = line.path_length;
        break;
    }
    if (holder == nullptr) return false;
    for (const char* at = maps; next_line(at, end, line);) {
        if (!same_path(line, holder, holder_length)) continue;
        found.path = holder;
        found.path_length = holder_length;
        found.base = line.start;  // the list is in address order: the first is the lowest
        return true;
    }
    return false;
}

void format_where_from_maps(char* out, std::size_t size, const char* maps, std::size_t length,
                            std::uint64_t address) {
    ModuleSpan span;
    if (!find_module_in_maps(maps, length, address, span)) {
        format_address_where(out, size, address);
        return;
    }
    // Only the file name is shown: copy it alone, so a long folder cannot push it out.
    std::size_t name_start = 0;
    for (std::size_t i = 0; i < span.path_length; ++i)
        if (span.path[i] == '/') name_start = i + 1;
    char name[NAME_COPY_MAX];
    FixedText n(name, sizeof name);
    n.append(span.path + name_start, span.path_length - name_start);
    format_module_where(out, size, name, address - span.base);
}
