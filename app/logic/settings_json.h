// settings.json as text: the lenient reader and the writer of the
// settings entries.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr int SETTINGS_ENTRIES_MAX = 64;
constexpr std::size_t SETTINGS_KEY_MAX = 31;  // UTF-16 units
// UTF-16 units of a value: as long as the longest box whose text is kept
// (the range boxes accept 1,400 characters).
constexpr std::size_t SETTINGS_VALUE_MAX = 1400;
// Bytes of one decoded value or bare token: every UTF-16 unit of a value of
// SETTINGS_VALUE_MAX units takes at most three bytes of UTF-8.
constexpr std::size_t SETTINGS_VALUE_BYTES_MAX = 3 * SETTINGS_VALUE_MAX;

struct SettingsEntry {
    std::u16string key;
    std::u16string value;
    bool is_number = false;  // written bare; otherwise as a JSON string
};

// Sets key to value in entries: replaces an existing key's value in its
// place, or appends while fewer than 64 entries exist.
void put_settings_entry(std::vector<SettingsEntry>& entries, SettingsEntry entry);

// Reads the object of a settings file into entries (which it empties
// first). False for a damaged file: entries are then empty.
bool parse_settings_json(std::string_view text, std::vector<SettingsEntry>& entries);

// "{\n  \"format\": 1" then ",\n  \"key\": value" per entry, then "\n}\n".
std::string settings_json_text(const std::vector<SettingsEntry>& entries);

// UTF-8 <-> UTF-16 for texts that may hold NUL characters.
std::u16string settings_utf16(std::string_view utf8);
std::string settings_utf8(const std::u16string& text);
