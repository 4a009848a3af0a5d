// The Ranges screen (QVL-S-004): the From and To boxes, Count Primes, Save
// List... and Back. Count Primes (and Enter) and Save List... start a range
// count of From..To (Save List with its file); while it runs the Count
// Primes button reads Cancel, and Esc, that button or leaving the screen
// stops it. The range run does the work; this file shows it.
#pragma once
#include <string>

#include "app/win32/pch.h"

struct MainWindow;
struct MainLayout;
class ControlPlacer;
struct Command;
struct WorkerMessage;
struct Settings;

// ---- Hooks (routes.cpp) -------------------------------------------------------------
void create_ranges_screen(MainWindow& w);
void ranges_screen_fonts(MainWindow& w);
void lay_out_ranges_screen(MainWindow& w, const MainLayout& layout, ControlPlacer& placer);
void show_ranges_screen(MainWindow& w, bool shown);
HWND ranges_screen_focus(const MainWindow& w);
// Enter on Ranges: what Count Primes does.
void ranges_on_enter(MainWindow& w);
// Before another screen shows: a running count is stopped and waited for,
// and the Ranges result says so.
void ranges_on_leave(MainWindow& w);
// The range keys of the settings (RangeFrom, RangeTo).
void apply_ranges_settings(MainWindow& w, Settings& settings);
void store_ranges_settings(MainWindow& w, Settings& settings);
// Stops a running count (waiting up to 5 s for the range thread).
void close_ranges_screen(MainWindow& w);

// ---- Handlers (routes.cpp) ----------------------------------------------------------
// Ranges (menu): the Ranges screen, unless a search, generation or speed test runs.
void ranges_on_menu(MainWindow& w, const Command& command);
// Back: to Find (leaving stops a running count).
void ranges_on_back(MainWindow& w, const Command& command);
// Count Primes: a count, or Cancel while one runs.
void ranges_on_count(MainWindow& w, const Command& command);
// Save List...: the file dialog, the size question, then a count that writes the list.
void ranges_on_save_list(MainWindow& w, const Command& command);
// MSG_RANGE_PROGRESS and MSG_RANGE_DONE from the range thread.
void on_range_progress(MainWindow& w, const WorkerMessage& message);
void on_range_done(MainWindow& w, const WorkerMessage& message);
// Esc step: cancels a running count; true when it acted.
bool ranges_escape_count(MainWindow& w);

// ---- For the demo tour ------------------------------------------------------------
// Puts from and to in the boxes and counts, as Count Primes does.
void count_range_of(MainWindow& w, const std::u16string& from, const std::u16string& to);

// ---- For the range count ------------------------------------------------------------
void set_count_busy(MainWindow& w, bool on);
