// The About box (Help > About, command 205).
#pragma once
#include <windows.h>

#include "help/about_text.h"

void show_about(HWND owner, const AboutFacts& facts);
