// The help layer's commands, as thin handlers: each opens its window or
// dialog of help/win32 over the main window. About is told the demo mode
// and what this computer is.
#include "app/win32/help_commands.h"

#include "app/win32/app_state.h"
#include "app/win32/main_window.h"
#include "help/about_text.h"
#include "help/win32/about_box.h"
#include "help/win32/find_command.h"
#include "help/win32/go_to_screen_id.h"
#include "help/win32/help_window.h"
#include "help/win32/text_box.h"
#include "speedtest/system_description.h"

namespace {

AboutFacts about_facts() {
    AboutFacts facts;
    facts.demo = g_app.command_line.demo;
    facts.presentation = g_app.command_line.presentation;
    facts.system_description = about_system_description(gather_system_facts());
    return facts;
}

}  // namespace

void on_help_command(MainWindow& w, const Command&) {
    open_help(w.hwnd);
}

void on_find_command_command(MainWindow& w, const Command&) {
    find_command(w.hwnd);
}

void on_go_to_screen_id_command(MainWindow& w, const Command&) {
    go_to_screen_id(w.hwnd);
}

void on_licence_command(MainWindow& w, const Command&) {
    show_text_box(w.hwnd, licence_title(), licence_text());
}

void on_about_command(MainWindow& w, const Command&) {
    show_about(w.hwnd, about_facts());
}
