// What's this?: right-click a control, choose it on the dialog's "?" and
// click a control, or press Shift+F10 or the menu key, and a one-item menu
// offers "What's this?"; choosing it shows the screen's name and
// description in a balloon for 10 seconds, or until the next click, key,
// activation change or menu.
#pragma once
#include <windows.h>

struct DialogHelp;

// at: where the pointer is (screen coordinates), or null when the keyboard
// asked, in which case the menu opens by the focused control.
void offer_whats_this(DialogHelp& help, HWND control, const POINT* at);
void hide_balloon(DialogHelp& help);
// The balloon's timer ran out.
constexpr UINT_PTR BALLOON_TIMER = 0x5154;
// The balloon showing in any dialog, or null (one shows at a time).
DialogHelp* balloon_owner();
