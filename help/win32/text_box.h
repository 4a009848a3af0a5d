// The shared read-only text viewer: the licence and notices, and Privacy...
// of the About box.
#pragma once
#include <windows.h>

#include <string>

void show_text_box(HWND owner, const std::u16string& title, const std::u16string& text);
