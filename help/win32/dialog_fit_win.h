// Fits a shared dialog to its texts once they are set: push buttons widen
// to their text, left-aligned static texts grow down to theirs, and the
// dialog grows around them, staying centred where it was.
#pragma once
#include <windows.h>

void fit_dialog_to_texts(HWND dialog);
