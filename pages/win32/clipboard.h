// Putting text on the clipboard.
#pragma once
#include <windows.h>

#include <string_view>

// Replaces the clipboard's content with text as Unicode text. False when the
// clipboard could not be opened or would not take the text.
bool copy_to_clipboard(HWND owner, std::u16string_view text);
