// The error box with its QVL-E code.
#pragma once
#include <string>

#include "app/win32/pch.h"

// Shows "message\n\nError QVL-E-00n ..." in a warning box owned by `owner`
// and writes "error QVL-E-00n: message" to the diagnostic log.
void show_error(HWND owner, int code, const std::u16string& message);
