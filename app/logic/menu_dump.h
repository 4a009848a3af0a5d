// -dumpmenus PATH: the menu bar in the chosen language, written as the
// menu dump, and the exit code of the mode.
#pragma once
#include "app/logic/command_line.h"
#include "app/logic/menu_tree.h"

// 0 when the dump was written to the path, 1 otherwise (a refused path
// included, which writes nothing).
int write_menu_dump(const SwitchPath& path, const MenuMachine& machine, const MenuChoices& choices);
