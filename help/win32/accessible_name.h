// A control's name for screen readers, given through the platform's
// accessibility property service; nothing happens where it is missing.
#pragma once
#include <windows.h>

#include <string>

void set_accessible_name(HWND control, const std::u16string& name);
// Takes the name away again (when the control's dialog is destroyed).
void clear_accessible_name(HWND control);
