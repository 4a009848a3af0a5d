// What the screen-help layer keeps for one decorated dialog, from its
// decoration until it is destroyed.
#pragma once
#include <windows.h>

#include <string>

struct DialogHelp {
    HWND dialog = nullptr;
    int screen = 0;
    bool f1_opens_help = true;  // not in the screen-help dialog itself
    HWND strip = nullptr;       // the grey screen ID at the foot
    HWND tip = nullptr;         // the What's this? balloon, made when first shown
    bool tip_shown = false;
    std::u16string tip_text;  // the balloon's text, kept while it shows
};

// The help of the dialog a window belongs to (its root, or the current page
// of a property sheet), or null when it has none.
DialogHelp* dialog_help_of(HWND window);
