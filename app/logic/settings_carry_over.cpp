// The carry-over of an earlier version's Quorvel.ini. The INI is read as
// the earlier versions wrote it (UTF-16 with a byte-order mark, or UTF-8 /
// ASCII); only its [Settings] section matters, one "key=value" per line,
// blanks around key and value dropped as the Windows profile functions do.
// The old files stay where they are; settings-carried-over.txt stops a
// second carry-over.
#include "app/logic/settings_carry_over.h"

#include "i18n/utf.h"
#include "platform/files.h"
#include "support/file_save.h"
#include "support/log.h"

namespace {

constexpr std::size_t INI_FILE_MAX = 16u * 1024 * 1024;
constexpr std::size_t INI_NUMBER_LENGTH_MAX = 9;
constexpr const char* CARRIED_OVER_NOTE =
    "Quorvel 3.14 carried the settings of an earlier version over from Quorvel.ini, once. This file stops "
    "it doing so again.\r\n";

std::u16string trimmed(const std::u16string& s) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    std::size_t begin = 0, end = s.size();
    while (begin < end && blank(s[begin])) ++begin;
    while (end > begin && blank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

std::u16string lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

std::u16string decode_ini(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        return text;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return settings_utf16(bytes);
}

// Digits after an optional "-" (at least one), under 10 characters, and
// "0" or no leading "0".
bool ini_value_is_number(const std::u16string& value) {
    const std::size_t start = !value.empty() && value[0] == u'-' ? 1 : 0;
    if (start == value.size() || value.size() > INI_NUMBER_LENGTH_MAX) return false;
    for (std::size_t i = start; i < value.size(); ++i)
        if (value[i] < u'0' || value[i] > u'9') return false;
    return value.substr(start) == u"0" || value[start] != u'0';
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder + PATH_SEPARATOR + name;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of(PATH_SEPARATOR);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The speed-test history beside the INI, unless the data folder has one.
void carry_history_over(const std::string& ini_path, const std::string& data_folder) {
    const std::string target = in_folder(data_folder, "Quorvel-benchmarks.csv");
    if (read_file(target, 1).status != ReadStatus::missing) return;
    const FileContents history =
        read_file(in_folder(folder_of(ini_path), "Quorvel-benchmarks.csv"), SIZE_MAX);
    if (history.status == ReadStatus::ok) save_file(target, history.data.data(), history.data.size());
}

}  // namespace

std::vector<SettingsEntry> ini_settings_entries(std::string_view ini_text) {
    const std::u16string text = decode_ini(ini_text);
    std::vector<SettingsEntry> entries;
    bool in_settings = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line[0] == u'[') {
            in_settings = lower(line) == u"[settings]";
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (!in_settings || line.empty() || line[0] == u';' || equals == std::u16string::npos) continue;
        SettingsEntry entry;
        entry.key = trimmed(line.substr(0, equals));
        entry.value = trimmed(line.substr(equals + 1)).substr(0, SETTINGS_VALUE_MAX);
        entry.is_number = ini_value_is_number(entry.value);
        if (entry.key.empty() || entry.key.size() > SETTINGS_KEY_MAX || entry.key == u"format") continue;
        put_settings_entry(entries, std::move(entry));
    }
    return entries;
}

bool carry_over_ini(const SettingsPlaces& places, std::vector<SettingsEntry>& entries) {
    const std::string note = in_folder(places.data_folder, "settings-carried-over.txt");
    if (read_file(note, 1).status != ReadStatus::missing) return false;
    std::vector<std::string> candidates;
    if (!places.program_folder.empty()) candidates.push_back(in_folder(places.program_folder, "Quorvel.ini"));
    if (!places.app_data_folder.empty())
        candidates.push_back(in_folder(in_folder(places.app_data_folder, "Quorvel"), "Quorvel.ini"));
    for (const std::string& path : candidates) {
        const FileContents ini = read_file(path, INI_FILE_MAX);
        if (ini.status != ReadStatus::ok) continue;
        std::vector<SettingsEntry> found = ini_settings_entries(ini.data);
        if (found.empty()) continue;
        entries = std::move(found);
        carry_history_over(path, places.data_folder);
        log("settings: read an earlier version's settings file");
        save_file(note, CARRIED_OVER_NOTE, std::char_traits<char>::length(CARRIED_OVER_NOTE));
        return true;
    }
    return false;
}
