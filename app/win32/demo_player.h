// The demo tour in the demo copy's main window: the script (program data
// resource 4), the tour timer, and the tour's end: the transcript of -out,
// then -exit closes the window, fixed mode stops, and -demo starts again.
#pragma once
#include "app/win32/pch.h"

struct MainWindow;

constexpr UINT_PTR DEMO_TIMER_ID = 77;

// In demo mode: loads the script and starts the tour timer (a missing or
// empty script leaves demo mode without a tour). Nothing outside demo mode.
void start_demo_tour(MainWindow& w);
// WM_TIMER of the tour timer: one tick of the tour.
void demo_on_timer(MainWindow& w);
