// The data folder: where the settings, the speed-test history, the notes,
// the diagnostic log and the crash reports live. Computed once, on first
// use, and kept for the life of the process. Paths are UTF-8.
#pragma once
#include <string>

// Chooses the demo folder for this process; call before the first data_folder().
void use_demo_data_folder();
const std::string& data_folder();

// Which folder a run uses, from the platform's application data root and
// temporary folder (either may be empty when the system has none).
std::string choose_data_folder(bool demo, const std::string& app_data_root, const std::string& temp_folder);
// Chooses the folder for this system and creates it; creation failures are
// not reported here (the first file written there reports them).
std::string prepare_data_folder(bool demo);
