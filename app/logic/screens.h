// The four screens of the main window, their screen IDs and names.
#pragma once
#include <string>

enum class Screen : int { find = 0, benchmark = 1, generate = 2, ranges = 3 };
constexpr int SCREEN_COUNT = 4;

// "QVL-S-001" .. "QVL-S-004".
std::u16string screen_id(Screen screen);
// The screen's name in the current language ("Generate").
const char16_t* screen_name(Screen screen);
// The text id of the hint shown in an empty result area; 0 for none.
int screen_hint_text_id(Screen screen);
