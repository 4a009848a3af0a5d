// Explorer windows for the user: the diagnostic log folder and a chosen
// file shown selected. owner is the window asking (an HWND on Windows).
#pragma once
#include <string>

// Help > Troubleshooting > Open the diagnostic log folder: the log selected
// when it exists, else the folder itself.
void open_log_folder(void* owner);
void show_in_explorer(void* owner, const std::string& path);
