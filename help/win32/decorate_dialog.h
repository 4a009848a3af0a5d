// The screen-help layer of the shared dialogs: decorate_dialog, called in a
// dialog's initialisation (after its texts are set and it is fitted), gives
// it the grey ID strip at its foot, the "?" caption button, F1 help and
// What's this?, and records the screen change. Everything it adds is
// removed when the dialog is destroyed.
#pragma once
#include <windows.h>

// f1_opens_help: whether F1 in the dialog opens the screen-help dialog
// (not in the screen-help dialog itself).
void decorate_dialog(HWND dialog, int screen, bool f1_opens_help = true);
