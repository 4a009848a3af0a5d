// The menu bar as plain data: every item's text (with its "&" marks and the
// key or note after a tab), command, radio check and greying. The Win32
// menu bar, the menu dump, the keyboard card and the command finder are all
// made from this one tree.
#pragma once
#include <string>
#include <vector>

#include "app/logic/menu_commands.h"
#include "speedtest/cpu_texts.h"  // thread_choices: the Threads submenu

struct MenuNode {
    std::u16string text;
    int command = CMD_NONE;  // CMD_NONE for a submenu or a separator
    bool popup = false;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool radio = false;           // one of a radio group: its check is a bullet
    std::vector<MenuNode> items;  // a submenu's items, in order
};

// One OpenCL device as the graphics-card list shows it.
struct GraphicsDevice {
    std::string name;  // UTF-8
    bool cpu_type = false;
    unsigned compute_units = 0;
};

// What the machine offers: the Threads, Method and Graphics Card submenus
// are built from it.
struct MenuMachine {
    int logical_threads = 1;  // active processors, 0 taken as 1, at most 256
    int physical_cores = 1;
    bool method_available[METHOD_COUNT] = {true, true, true, true, false, false, false, true};
    int fastest_method = 3;               // what start-up timing found (3 until it has run)
    std::vector<GraphicsDevice> devices;  // at most 16 are listed
    int card_ready = -1;                  // the prepared device, -1 when the card is off
};

// The radio and check marks the tree starts with.
struct MenuChoices {
    int certainty = 0;   // 0 Standard, 1 Maximum
    int bench_size = 1;  // 0..3
    int method = METHOD_FASTEST;
    int thread_choice = 0;  // position in the Threads submenu
    bool logging = false;
};

// The jobs that grey commands while they run, and the screen showing.
struct MenuBusy {
    bool search = false;
    bool generation = false;
    bool speed_test = false;
    bool count = false;
    bool benchmark_showing = false;
};

// This machine as the menus see it: its logical processors and cores
// (speedtest/core_table.h), the methods it can run and the one "Fastest
// available" stands for at the small sizes (timed now if not yet).
MenuMachine menu_machine_here();

// Whether the feature behind a command exists in this build; the others
// are greyed for good.
bool command_built(int command);
// Whether a command is enabled for these busy states (for the commands the
// busy rule governs; any other command gives true). Greying while work runs:
// 202, 221, 224, 226, 227 while any job runs; 222 only during a speed test;
// 223 only on the Benchmark screen.
bool busy_rule_enabled(int command, const MenuBusy& busy);
// The commands whose greying follows the busy states, for the window to
// set after each change: enabled = command_built && busy_rule_enabled.
const std::vector<int>& busy_ruled_commands();
// Greys or enables every command the busy rule governs, as the window does
// whenever a job starts or ends.
void apply_busy_rule(MenuNode& bar, const MenuBusy& busy);

// "1 round, &graphics card\t..." and "&Fastest available\t..." as they read
// for the card's state (text 55/38, text 36/56/57).
std::u16string graphics_method_text(bool card_ready);
std::u16string fastest_method_text(int fastest_method, bool card_ready, bool card_was_chosen);
// A method item, greyed with "not on this CPU" / "choose a card in
// Options" after its tab when it cannot run here.
std::u16string method_item_text(int method, bool available);

// The whole bar in the current language, as at window creation (nothing
// running, the Find screen showing).
MenuNode build_menu_tree(const MenuMachine& machine, const MenuChoices& choices);

// The first item with that command (depth first), or null.
const MenuNode* find_menu_command(const MenuNode& bar, int command);
MenuNode* find_menu_command(MenuNode& bar, int command);
