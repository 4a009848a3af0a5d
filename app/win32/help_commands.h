// The Help menu's commands of the help layer: Help (F1), Find a command
// (Alt+Q), Go to a screen ID (Alt+S), the licence and notices, and About.
#pragma once

struct MainWindow;
struct Command;

// ---- Handlers (routes.cpp) ----------------------------------------------------------
void on_help_command(MainWindow& w, const Command& command);
void on_find_command_command(MainWindow& w, const Command& command);
void on_go_to_screen_id_command(MainWindow& w, const Command& command);
void on_licence_command(MainWindow& w, const Command& command);
void on_about_command(MainWindow& w, const Command& command);
