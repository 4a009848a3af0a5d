// The help window "QuorvelHelp" (Help, F1, command 204): one at a time,
// beside the main window, with every screen's help, a Close button and a
// grey footer with its screen ID, the product and the rights notice.
#pragma once
#include <windows.h>

// Opens it, or restores the one that is open and brings it to the front.
void open_help(HWND main_window);
// The open help window, or null: the message loop gives it its keyboard
// handling (Tab, Esc).
HWND help_window();
