// The process-wide start-up state: set once while the command line is read
// and start-up runs, then only read (the main window handle excepted, set
// when the window is created and cleared when it is destroyed).
#pragma once
#include <string>

#include "app/logic/command_line.h"
#include "app/logic/settings.h"
#include "app/win32/pch.h"

// Where the main window was when it closed, for the settings file.
struct WindowPlacementRecord {
    bool stored = false;
    RECT normal_position = {};
    bool maximised = false;
};

struct AppState {
    HINSTANCE instance = nullptr;
    int language = 0;
    CommandLine command_line;  // the switches as read (demo, hidden, paths ...)
    std::string data_folder;   // UTF-8
    int start_failures = 0;
    int exit_code = 0;  // the window run's exit code (the demo tour's transcript can fail it)
    HWND main_window = nullptr;
    HICON icon_large = nullptr;  // shared resource icons: never destroyed
    HICON icon_small = nullptr;
    WindowPlacementRecord placement;
    Settings settings;  // read at start, written at close (window thread only)
};

extern AppState g_app;
