// The page viewer: a test program (not shipped) that shows a result page with
// one item of every kind in the page view, so that the view can be checked
// under wine before the main window exists.
#pragma once
#include <windows.h>

#include <string>

#include "pages/page_model.h"

struct Viewer {
    HWND main = nullptr;
    HWND view = nullptr;
    HWND plain_box = nullptr;
    ResultPage* page = nullptr;
    int dpi = 96;
};

// Drives the view with messages (keys, clicks, a held clipboard, the timer,
// a resize, another DPI), writes one "PASS name" or "FAIL name: why" line per
// check to out_path and returns the number of failures.
int run_selfcheck(Viewer& viewer, const wchar_t* out_path);

// The clipboard's Unicode text (empty when there is none or it is busy).
std::u16string clipboard_text(HWND owner);
// Writes UTF-16 text to a file as UTF-8; false when the file could not be written.
bool write_utf8_file(const wchar_t* path, const std::u16string& text);
// Runs the message loop for about ms milliseconds (timers fire meanwhile).
void pump_messages(DWORD ms);
