// The Find screen (QVL-S-001): the number box, its label that follows the
// typing, Find Nearest Prime / Cancel Search, the method note, and the Find
// run that Enter starts.
#pragma once
#include <string>

#include "app/win32/pch.h"

struct MainWindow;
struct MainLayout;
class ControlPlacer;
struct Command;
struct WorkerMessage;

// ---- Hooks (routes.cpp) -------------------------------------------------------------
void create_find_screen(MainWindow& w);
void find_screen_fonts(MainWindow& w);
void lay_out_find_screen(MainWindow& w, const MainLayout& layout, ControlPlacer& placer);
void find_screen_after_layout(MainWindow& w, const MainLayout& layout);
void show_find_screen(MainWindow& w, bool shown);
HWND find_screen_focus(const MainWindow& w);
void find_on_enter(MainWindow& w);
void find_on_leave(MainWindow& w);
void find_on_shown(MainWindow& w);
void close_find_screen(MainWindow& w);

// ---- Handlers (routes.cpp) ----------------------------------------------------------
void find_on_number_changed(MainWindow& w, const Command& command);
void on_search_progress(MainWindow& w, const WorkerMessage& message);
void on_search_done(MainWindow& w, const WorkerMessage& message);
void on_pair_result(MainWindow& w, const WorkerMessage& message);
void on_factor_snapshot(MainWindow& w, const WorkerMessage& message);
// Esc steps: cancel a running search; stop running pair searches and
// factorisation (the result then shows them stopped). True when they acted.
bool find_escape_search(MainWindow& w);
bool find_escape_followers(MainWindow& w);

// ---- For the other screens and the shared code --------------------------------------
// Lines the number box's text takes (the layout grows the box with them).
int find_number_lines(const MainWindow& w);
void cancel_search(MainWindow& w);
void set_search_busy(MainWindow& w, bool on);
// The number box and Find button, enabled while no job that disables them runs.
void refresh_find_row(MainWindow& w);
// Back to the number box, when the Find screen shows it.
void focus_number_box(MainWindow& w);
// The number box holds exactly text, the caret at its end (the demo tour types into it).
void set_find_number(MainWindow& w, const std::u16string& text);
// Searches for the number in the box, as Enter does.
void search_find_number(MainWindow& w);
// The pair searches or the factorisation of the last result still run.
bool find_followers_busy(const MainWindow& w);
