// The screen-help dialog F1 opens in a dialog: "Help - <screen>", the
// screen's name, ID and description in one read-only box.
#pragma once
#include <windows.h>

void show_screen_help(HWND owner, int screen);
