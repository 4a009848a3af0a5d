// Per-monitor DPI: the awareness request and the DPI of a window, with
// fallbacks for systems (and wine) where the newer calls are missing or fail.
#pragma once
#include "app/win32/pch.h"

// Asks for per-monitor awareness v2 when the manifest did not give it.
// Failure is logged and otherwise ignored: the program then runs with the
// awareness the system gave it.
void request_per_monitor_dpi_awareness();
int window_dpi(HWND window);
int system_dpi();
