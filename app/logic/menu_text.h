// Menu item texts as the log and the recent actions name them.
#pragma once
#include <string>

// "&Copy Result\tCtrl+Shift+C" -> "Copy Result": the "&" marks go ("&&"
// is a literal "&") and so does everything from the tab.
std::u16string menu_command_name(const char16_t* item_text);
