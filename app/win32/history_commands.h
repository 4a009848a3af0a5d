// Benchmark > Show History (Ctrl+H), Export History... and Clear History...:
// the speed-test history of the data folder on the Benchmark screen, a copy
// of its file where the user chooses, and its removal after a question.
#pragma once
#include "app/win32/pch.h"

struct MainWindow;
struct Command;

void history_on_show(MainWindow& w, const Command& command);
void history_on_export(MainWindow& w, const Command& command);
void history_on_clear(MainWindow& w, const Command& command);
