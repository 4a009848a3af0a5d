// The Benchmark screen (QVL-S-002): Run Speed Test, Compare All and Back,
// and the speed test's run, progress, stop and end.
#pragma once
#include "app/win32/pch.h"

struct MainWindow;
struct MainLayout;
class ControlPlacer;
struct Command;
struct WorkerMessage;

// ---- Hooks (routes.cpp) -------------------------------------------------------------
void create_benchmark_screen(MainWindow& w);
void benchmark_screen_fonts(MainWindow& w);
void lay_out_benchmark_screen(MainWindow& w, const MainLayout& layout, ControlPlacer& placer);
void show_benchmark_screen(MainWindow& w, bool shown);
HWND benchmark_screen_focus(const MainWindow& w);

// ---- Handlers (routes.cpp) ----------------------------------------------------------
// Run Speed Test (button, menu, F5, Enter on Benchmark): starts the speed
// test on the Benchmark screen; while one runs, asks it to stop.
void benchmark_on_run_speed_test(MainWindow& w, const Command& command);
void benchmark_on_enter(MainWindow& w);
// Cancel Speed Test (button, menu).
void benchmark_on_cancel(MainWindow& w, const Command& command);
// Back (button, menu): to Find; "Stop and Go Back" while a test runs.
void benchmark_on_back(MainWindow& w, const Command& command);
void benchmark_on_compare_all(MainWindow& w, const Command& command);
// Esc: stops a running test (true when it did).
bool benchmark_escape(MainWindow& w);
void on_speed_progress(MainWindow& w, const WorkerMessage& message);
void on_speed_method(MainWindow& w, const WorkerMessage& message);
void on_speed_done(MainWindow& w, const WorkerMessage& message);
// Closing the window: stops a running test and waits up to 5 s.
void close_benchmark_screen(MainWindow& w);

// ---- For the speed test -------------------------------------------------------------
void set_speed_test_busy(MainWindow& w, bool on);
