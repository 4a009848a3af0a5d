// The Windows headers every window file needs, precompiled once.
#pragma once
#include <windows.h>
// After windows.h, which they need:
#include <commctrl.h>
#include <windowsx.h>
