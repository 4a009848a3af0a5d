// Carrying the settings of versions before 3.14 (Quorvel.ini) over, once.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/settings.h"

// The entries of the INI text's [Settings] section (values cut at
// SETTINGS_VALUE_MAX units): a value of digits, optionally after "-",
// shorter than 10 characters and "0" or without a leading "0" is a number;
// anything else, an empty value included, is text.
std::vector<SettingsEntry> ini_settings_entries(std::string_view ini_text);

// When settings-carried-over.txt is not in the data folder: reads the first
// Quorvel.ini (beside the program, then under the application-data folder)
// with a non-empty [Settings] section into entries, copies the speed-test
// history found beside it, and writes settings-carried-over.txt. True when
// settings were carried over (the caller then marks them changed).
bool carry_over_ini(const SettingsPlaces& places, std::vector<SettingsEntry>& entries);
