// A fresh folder per test for the file-saving and log suites, removed
// afterwards, with small helpers to look at what the code left in it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files.h"

namespace support_test {

inline std::filesystem::path path_of(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

struct ScratchFolder {
    std::filesystem::path root;

    explicit ScratchFolder(const std::string& name) {
        root = std::filesystem::temp_directory_path() /
               ("quorvel-" + name + "-" + std::to_string(current_process_id()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string folder() const { return utf8_of(root); }
    std::string file(const std::string& name) const { return utf8_of(root / path_of(name)); }

    // The names now in the folder, so a test can see stray temporary files.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            found.insert(utf8_of(entry.path().filename()));
        return found;
    }
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path_of(path), std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path_of(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that show any shift, truncation or line-end translation: every
// value 0..255 in a pattern that does not repeat with the buffer size.
inline std::string patterned_bytes(std::size_t length, unsigned seed) {
    std::string bytes(length, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 23);
    }
    return bytes;
}

inline void set_environment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace support_test
