// File > Print the keyboard and mouse card...: the card written to the
// temporary folder and opened in the default browser.
#pragma once

struct MainWindow;
struct Command;

void on_key_card_command(MainWindow& w, const Command& command);
