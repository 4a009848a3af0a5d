// The Generate screen (QVL-S-003): the type list and the size box that
// choose a generation, Generate (Cancel while it runs) and Back (Stop and
// Go Back while it runs), and the Generate run whose end shows its report.
#pragma once
#include <string>

#include "app/win32/pch.h"

struct MainWindow;
struct MainLayout;
class ControlPlacer;
struct Command;
struct Settings;
struct WorkerMessage;

// ---- Hooks (routes.cpp) -------------------------------------------------------------
void create_generate_screen(MainWindow& w);
void generate_screen_fonts(MainWindow& w);
void lay_out_generate_screen(MainWindow& w, const MainLayout& layout, ControlPlacer& placer);
void generate_screen_after_layout(MainWindow& w, const MainLayout& layout);
void show_generate_screen(MainWindow& w, bool shown);
HWND generate_screen_focus(const MainWindow& w);
// Enter on Generate: what the Generate / Cancel button does.
void generate_on_enter(MainWindow& w);
// A generation that ended while another screen showed gets its page on return.
void generate_on_shown(MainWindow& w);
// The type and size keys of the settings (GenType, GenBits).
void apply_generate_settings(MainWindow& w, Settings& settings);
void store_generate_settings(MainWindow& w, Settings& settings);
// At close: cancels a running generation and waits for its thread.
void close_generate_screen(MainWindow& w);

// ---- Handlers (routes.cpp) ----------------------------------------------------------
// Generate (menu): the Generate screen.
void generate_on_menu(MainWindow& w, const Command& command);
// Generate starts a generation; while one runs it reads Cancel and cancels it.
void generate_on_button(MainWindow& w, const Command& command);
// Back: to Find; while a generation runs, Stop and Go Back: cancels it and
// returns to Find without a report when it has stopped.
void generate_on_back(MainWindow& w, const Command& command);
// A new type or size: Generate greys for a size the type refuses.
void generate_on_type_changed(MainWindow& w, const Command& command);
void generate_on_size_changed(MainWindow& w, const Command& command);
void on_generate_progress(MainWindow& w, const WorkerMessage& message);
void on_generate_done(MainWindow& w, const WorkerMessage& message);
// Esc step: cancels a running generation; true when it acted.
bool generate_escape(MainWindow& w);

// ---- For the demo tour ------------------------------------------------------------
// Selects the type list's entry type_index, puts size in the size box and
// presses Generate when the type list has that entry and the button takes
// the size; otherwise nothing starts.
void generate_with(MainWindow& w, int type_index, const std::u16string& size);

// ---- For the other screens ----------------------------------------------------------
void set_generation_busy(MainWindow& w, bool on);
