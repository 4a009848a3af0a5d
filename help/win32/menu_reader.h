// The live menu bar read back as a menu tree: each item's text as it shows
// now, its command, and whether it is enabled (neither greyed nor disabled).
#pragma once
#include <windows.h>

#include "app/logic/menu_tree.h"

MenuNode read_menu_bar(HMENU bar);
// Whether a command has an enabled item in the menu now.
bool menu_command_enabled(HMENU bar, int command);
// Posts the command to the main window as if it was chosen from its menu.
void post_menu_command(HWND main_window, int command);
