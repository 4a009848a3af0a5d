// The "where" text of a code address in a report: the module's file name
// (without its folder) and the offset from the module's base, "name+0x1a2b",
// or the bare address "0x7f0012345678" when no module holds it. Built in
// fixed buffers for the crash path.
#pragma once
#include <cstddef>
#include <cstdint>

// module_path may be a full path with "/" or "\" separators; out holds at
// most size - 1 bytes, the name cut at a UTF-8 boundary so the offset fits.
void format_module_where(char* out, std::size_t size, const char* module_path, std::uint64_t offset);
void format_address_where(char* out, std::size_t size, std::uint64_t address);

// From the text of /proc/self/maps: the file mapping that holds address
// (its module path and base, the lowest start of a mapping of the same
// file). False when no mapping of a file holds it.
struct ModuleSpan {
    const char* path = nullptr;  // inside the maps text, not NUL-terminated
    std::size_t path_length = 0;
    std::uint64_t base = 0;
};
bool find_module_in_maps(const char* maps, std::size_t length, std::uint64_t address, ModuleSpan& found);
// format_module_where or format_address_where, from the maps text.
void format_where_from_maps(char* out, std::size_t size, const char* maps, std::size_t length,
                            std::uint64_t address);
