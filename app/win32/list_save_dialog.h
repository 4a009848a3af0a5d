// The two questions Save List... asks before it writes: where (a Save As
// dialog that starts in the user's Documents folder) and, for a very long
// list, whether to write it at all.
#pragma once
#include <string>

#include "app/win32/pch.h"
#include "core/u128.h"

// The chosen path (at most 259 characters), or false when the user cancelled.
bool ask_list_path(HWND owner, std::u16string& path);
// True when the list is short enough not to ask, or the user answered Yes.
bool list_size_agreed(HWND owner, u64 width, int to_bits);
