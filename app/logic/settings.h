// Settings: the ordered key/value record kept as settings.json in the data
// folder. Read once (on the first get or set), changed by the window as the
// user works, written at close when anything changed. In demo mode the file
// is neither read nor written.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/logic/settings_json.h"

// Where the settings and an earlier version's Quorvel.ini live (UTF-8).
struct SettingsPlaces {
    std::string data_folder;
    std::string program_folder;   // the folder of the program file
    std::string app_data_folder;  // the application-data folder (APPDATA), may be empty
    bool demo = false;
};

struct Settings {
    std::vector<SettingsEntry> entries;
    SettingsPlaces places;
    bool loaded = false;
    bool changed = false;
    // settings.json exists but could not be read: it is kept as it is.
    bool read_failed = false;

    // The value parsed as a whole base-10 int, or fallback when the key is
    // absent, the value empty, or anything else is in it.
    int get_int(const std::u16string& key, int fallback);
    std::optional<std::u16string> get_text(const std::u16string& key);
    void set_int(const std::u16string& key, int value);
    // The text is cut at SETTINGS_VALUE_MAX units (never inside a pair).
    void set_text(const std::u16string& key, const std::u16string& text);
    // Writes settings.json when changed, outside demo mode; false when a
    // write was needed and failed.
    bool save();
    // Safe start: keeps the file as settings.bad.json and starts from the
    // defaults, which are written at close.
    void reset_to_defaults();

    void load();  // the first get or set does it
    std::string file_path() const;
};

// The certainty option: "Certainty", else the key that is the current
// language's word for certainty (text 375, as earlier versions saved it),
// else 0.
int saved_certainty(Settings& settings);

// Whether a value parses as a whole base-10 int.
std::optional<int> parse_settings_int(const std::u16string& value);
