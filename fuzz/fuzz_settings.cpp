// libFuzzer target for the settings reader: any bytes must either read as
// a damaged file (no entries) or give entries within the record's limits,
// and what the writer makes of them must read back to the same entries and
// the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/settings_json.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SettingsEntry> entries = {{u"stale", u"1", true}};
    if (!parse_settings_json(text, entries)) {
        require(entries.empty());
        return 0;
    }
    require(entries.size() <= SETTINGS_ENTRIES_MAX);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        require(entries[i].key.size() <= SETTINGS_KEY_MAX);
        require(entries[i].value.size() <= SETTINGS_VALUE_MAX);
        require(entries[i].key != u"format");
        for (std::size_t j = 0; j < i; ++j) require(entries[j].key != entries[i].key);
    }

    const std::string written = settings_json_text(entries);
    std::vector<SettingsEntry> back;
    require(parse_settings_json(written, back));
    require(back.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        require(back[i].key == entries[i].key);
        require(back[i].value == entries[i].value);
    }
    require(settings_json_text(back) == written);
    return 0;
}
