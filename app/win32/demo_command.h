// Help > Demo: a second copy of the program, started with -demo, plays the
// tour in its own window; this copy is not affected.
#pragma once

struct MainWindow;
struct Command;

// ---- Handler (routes.cpp) -----------------------------------------------------------
// Starts the copy; when it cannot start, the current screen says why.
void on_demo_command(MainWindow& w, const Command& command);
