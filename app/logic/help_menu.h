// The Help menu: the shared help-menu items in the current language, with
// the program's own texts for ten items outside English (Australia).
#pragma once
#include "app/logic/menu_tree.h"

MenuNode help_menu(int language, bool logging_on);
