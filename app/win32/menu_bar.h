// The main window's menu bar and accelerator table, made from the menu
// tree, and the machine facts the tree is built from.
#pragma once
#include "app/logic/menu_tree.h"
#include "app/win32/pch.h"

// Active processors, physical cores and the methods this processor runs.
MenuMachine read_menu_machine();
// The bar for the tree; owned by the window it is given to.
HMENU build_menu_bar(const MenuNode& tree);
HACCEL create_accelerators();
// Moves the radio bullet of first..last to chosen.
void check_menu_radio(HMENU menu, int first, int last, int chosen);
void set_menu_item_text(HMENU menu, int command, const std::u16string& text);
