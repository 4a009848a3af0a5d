// Go to a screen ID (Help, Alt+S, command 322).
#pragma once
#include <windows.h>

// Shows the dialog over the main window; Open posts the screen's command to
// it as a menu command. typed: the ID the box starts with (0 for none).
void go_to_screen_id(HWND main_window, int typed = 0);
