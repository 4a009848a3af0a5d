// The accelerator table in the order the keyboard card lists it.
#include "app/logic/accelerators.h"

#include "app/logic/menu_commands.h"

const Accelerator ACCELERATORS[ACCELERATOR_COUNT] = {
    {0, ACCEL_F1, CMD_HELP},
    {0, ACCEL_F1 + 4, CMD_RUN_SPEED_TEST},
    {ACCEL_SHIFT, ACCEL_F1 + 4, CMD_COMPARE_ALL},
    {ACCEL_CTRL | ACCEL_SHIFT, 'C', CMD_COPY_RESULT},
    {ACCEL_CTRL, 'A', CMD_SELECT_ALL},
    {ACCEL_CTRL, 'G', CMD_GENERATE_SCREEN},
    {ACCEL_CTRL, 'H', CMD_SHOW_HISTORY},
    {ACCEL_CTRL, 'R', CMD_RANGES_SCREEN},
    {ACCEL_ALT, 'Q', CMD_FIND_COMMAND},
    {ACCEL_ALT, 'S', CMD_GO_TO_SCREEN_ID},
};
