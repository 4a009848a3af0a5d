// The menu bar, built from a table of (level, text id, command) rows in the
// current language, and the ten keyboard accelerators. The bar holds the
// commands that work so far; each feature adds its rows to the table.
#include "app/win32/menu_bar.h"

#include <algorithm>
#include <iterator>

#include "app/win32/main_window.h"
#include "i18n/text.h"
#include "i18n/wide.h"

namespace {

constexpr int POPUP = 0;
constexpr int SEPARATOR = -1;

struct MenuRow {
    int level;    // 0: on the bar, 1: in the popup above it
    int text_id;  // ignored for a separator
    int command;  // POPUP for a menu that holds the rows below it
};

const MenuRow MENU_ROWS[] = {
    {0, 0, POPUP},                 // &File
    {1, 1, CMD_COPY_RESULT},       // &Copy Result  Ctrl+Shift+C
    {1, 0, SEPARATOR},             //
    {1, 3, CMD_EXIT},              // E&xit  Alt+F4
    {0, 13, POPUP},                // &Benchmark
    {1, 14, CMD_RUN_SPEED_TEST},   // &Run Speed Test  F5
    {1, 17, CMD_BACK_TO_FIND},     // &Back to Find Nearest Prime  Esc
    {0, 52, CMD_GENERATE_SCREEN},  // &Generate
    {0, 53, CMD_RANGES_SCREEN},    // &Ranges
};

constexpr BYTE CTRL = FCONTROL | FVIRTKEY;
const ACCEL ACCELERATORS[] = {
    {FVIRTKEY, VK_F1, CMD_HELP},
    {FVIRTKEY, VK_F5, CMD_RUN_SPEED_TEST},
    {FSHIFT | FVIRTKEY, VK_F5, CMD_COMPARE_ALL},
    {CTRL | FSHIFT, 'C', CMD_COPY_RESULT},
    {CTRL, 'A', CMD_SELECT_ALL},
    {CTRL, 'G', CMD_GENERATE_SCREEN},
    {CTRL, 'H', CMD_SHOW_HISTORY},
    {CTRL, 'R', CMD_RANGES_SCREEN},
    {FALT | FVIRTKEY, 'Q', CMD_FIND_COMMAND},
    {FALT | FVIRTKEY, 'S', CMD_GO_TO_SCREEN_ID},
};

}  // namespace

HMENU build_menu_bar() {
    HMENU bar = CreateMenu();
    HMENU popup = nullptr;
    for (const MenuRow& row : MENU_ROWS) {
        if (row.level == 0 && row.command == POPUP) {
            popup = CreatePopupMenu();
            AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                        as_wide(text(row.text_id)));
        } else if (row.level == 0) {
            popup = nullptr;
            AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(row.command), as_wide(text(row.text_id)));
        } else if (row.command == SEPARATOR) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(row.command), as_wide(text(row.text_id)));
        }
    }
    return bar;
}

HACCEL create_accelerators() {
    ACCEL table[std::size(ACCELERATORS)];
    std::copy(std::begin(ACCELERATORS), std::end(ACCELERATORS), table);
    return CreateAcceleratorTableW(table, static_cast<int>(std::size(table)));
}
