// The main window's menu bar and accelerator table.
#pragma once
#include "app/win32/pch.h"

// The bar in the current language; owned by the window it is given to.
HMENU build_menu_bar();
HACCEL create_accelerators();
