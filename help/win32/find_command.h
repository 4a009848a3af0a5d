// Find a command (Help, Alt+Q, command 321).
#pragma once
#include <windows.h>

// Shows the dialog over the main window; running an entry posts its command
// to the main window as a menu command (a screen without one opens Go to a
// screen ID with its ID typed in).
void find_command(HWND main_window);
