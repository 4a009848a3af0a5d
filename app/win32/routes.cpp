// The main window's routing tables. Each screen's hooks, each command's
// handler and each worker message's handler is one entry here; the window
// procedure and the shared code only look them up.
#include "app/win32/routes.h"

#include "app/logic/menu_commands.h"
#include "app/win32/benchmark_screen.h"
#include "app/win32/commands.h"
#include "app/win32/demo_command.h"
#include "app/win32/find_screen.h"
#include "app/win32/generate_screen.h"
#include "app/win32/help_commands.h"
#include "app/win32/history_commands.h"
#include "app/win32/key_card_command.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_choices.h"
#include "app/win32/notes_command.h"
#include "app/win32/ranges_screen.h"
#include "platform/platform.h"

namespace {

// In the order of the Screen values.
constexpr ScreenHooks SCREENS[SCREEN_COUNT] = {
    {
        .screen = Screen::find,
        .create = create_find_screen,
        .apply_fonts = find_screen_fonts,
        .lay_out = lay_out_find_screen,
        .show = show_find_screen,
        .focus = find_screen_focus,
        .on_enter = find_on_enter,
        .on_leave = find_on_leave,
        .on_shown = find_on_shown,
        .after_layout = find_screen_after_layout,
        .apply_settings = nullptr,
        .store_settings = nullptr,
        .close = close_find_screen,
    },
    {
        .screen = Screen::benchmark,
        .create = create_benchmark_screen,
        .apply_fonts = benchmark_screen_fonts,
        .lay_out = lay_out_benchmark_screen,
        .show = show_benchmark_screen,
        .focus = benchmark_screen_focus,
        .on_enter = benchmark_on_enter,
        .on_leave = nullptr,
        .on_shown = nullptr,
        .after_layout = nullptr,
        .apply_settings = nullptr,
        .store_settings = nullptr,
        .close = close_benchmark_screen,
    },
    {
        .screen = Screen::generate,
        .create = create_generate_screen,
        .apply_fonts = generate_screen_fonts,
        .lay_out = lay_out_generate_screen,
        .show = show_generate_screen,
        .focus = generate_screen_focus,
        .on_enter = generate_on_enter,
        .on_leave = nullptr,
        .on_shown = generate_on_shown,
        .after_layout = generate_screen_after_layout,
        .apply_settings = apply_generate_settings,
        .store_settings = store_generate_settings,
        .close = close_generate_screen,
    },
    {
        .screen = Screen::ranges,
        .create = create_ranges_screen,
        .apply_fonts = ranges_screen_fonts,
        .lay_out = lay_out_ranges_screen,
        .show = show_ranges_screen,
        .focus = ranges_screen_focus,
        .on_enter = ranges_on_enter,
        .on_leave = ranges_on_leave,
        .on_shown = nullptr,
        .after_layout = nullptr,
        .apply_settings = apply_ranges_settings,
        .store_settings = store_ranges_settings,
        .close = close_ranges_screen,
    },
};

constexpr bool screens_in_order() {
    for (int s = 0; s < SCREEN_COUNT; ++s)
        if (SCREENS[s].screen != static_cast<Screen>(s)) return false;
    return true;
}
static_assert(screens_in_order(), "SCREENS follows the order of the Screen values");

using CommandHandler = void (*)(MainWindow& w, const Command& command);

// Commands first..last go to handler. A control's notification must be
// `notification` (a button's click unless stated; a control whose
// notifications go to different handlers has one entry for each); menu
// items, accelerators, Enter and Esc have no control and always match.
struct CommandRoute {
    int first;
    int last;
    CommandHandler handler;
    int notification = BN_CLICKED;
};

const CommandRoute COMMAND_ROUTES[] = {
    // The window's own
    {ID_FIND, ID_FIND, on_enter},  // Find Nearest Prime does what Enter does on Find
    {ID_ESCAPE, ID_ESCAPE, on_escape},
    {CMD_EXIT, CMD_EXIT, on_exit},
    {CMD_SELECT_ALL, CMD_SELECT_ALL, on_select_all},
    // The result area
    {ID_COPY_RESULT, ID_COPY_RESULT, on_copy_result},
    {CMD_COPY_RESULT, CMD_COPY_RESULT, on_copy_result},
    {CMD_KEY_CARD, CMD_KEY_CARD, on_key_card_command},
    // Find
    {ID_NUMBER_BOX, ID_NUMBER_BOX, find_on_number_changed, EN_CHANGE},
    // Benchmark
    {CMD_RUN_SPEED_TEST, CMD_RUN_SPEED_TEST, benchmark_on_run_speed_test},
    {ID_RUN_SPEED_TEST, ID_RUN_SPEED_TEST, benchmark_on_run_speed_test},
    {CMD_COMPARE_ALL, CMD_COMPARE_ALL, benchmark_on_compare_all},
    {ID_COMPARE_ALL, ID_COMPARE_ALL, benchmark_on_compare_all},
    {CMD_SHOW_HISTORY, CMD_SHOW_HISTORY, history_on_show},
    {CMD_EXPORT_HISTORY, CMD_EXPORT_HISTORY, history_on_export},
    {CMD_CLEAR_HISTORY, CMD_CLEAR_HISTORY, history_on_clear},
    {ID_CANCEL_SPEED_TEST, ID_CANCEL_SPEED_TEST, benchmark_on_cancel},
    {CMD_CANCEL_SPEED_TEST, CMD_CANCEL_SPEED_TEST, benchmark_on_cancel},
    {ID_BENCHMARK_BACK, ID_BENCHMARK_BACK, benchmark_on_back},
    {CMD_BACK_TO_FIND, CMD_BACK_TO_FIND, benchmark_on_back},
    // Generate
    {CMD_GENERATE_SCREEN, CMD_GENERATE_SCREEN, generate_on_menu},
    {ID_GENERATE, ID_GENERATE, generate_on_button},
    {ID_GENERATE_BACK, ID_GENERATE_BACK, generate_on_back},
    {ID_GENERATE_TYPE, ID_GENERATE_TYPE, generate_on_type_changed, CBN_SELCHANGE},
    {ID_GENERATE_SIZE, ID_GENERATE_SIZE, generate_on_size_changed, CBN_SELCHANGE},
    {ID_GENERATE_SIZE, ID_GENERATE_SIZE, generate_on_size_changed, CBN_EDITCHANGE},
    // Ranges
    {CMD_RANGES_SCREEN, CMD_RANGES_SCREEN, ranges_on_menu},
    {ID_RANGES_BACK, ID_RANGES_BACK, ranges_on_back},
    {ID_COUNT_PRIMES, ID_COUNT_PRIMES, ranges_on_count},
    {ID_SAVE_LIST, ID_SAVE_LIST, ranges_on_save_list},
    // Menu choices
    {CMD_CERTAINTY_STANDARD, CMD_CERTAINTY_MAXIMUM, on_certainty_command},
    {CMD_SIZE_FIRST, CMD_SIZE_FIRST + SPEED_TEST_SIZES - 1, on_size_command},
    {CMD_METHOD_FASTEST, CMD_METHOD_FASTEST, on_method_command},
    {CMD_METHOD_FIRST, CMD_METHOD_FIRST + METHOD_COUNT - 1, on_method_command},
    {CMD_THREADS_FIRST, CMD_THREADS_FIRST + THREAD_CHOICES_MAX - 1, on_threads_command},
    {CMD_CARD_OFF, CMD_CARD_OFF, on_card_off_command},
    {CMD_DIAGNOSTIC_LOGGING, CMD_DIAGNOSTIC_LOGGING, on_logging_command},
    {CMD_OPEN_LOG_FOLDER, CMD_OPEN_LOG_FOLDER, on_log_folder_command},
    {CMD_PRINTABLE_GUIDE, CMD_PRINTABLE_GUIDE, on_guide_command},
    {CMD_NOTES, CMD_NOTES, on_notes_command},
    // Help
    {CMD_HELP, CMD_HELP, on_help_command},
    {CMD_FIND_COMMAND, CMD_FIND_COMMAND, on_find_command_command},
    {CMD_GO_TO_SCREEN_ID, CMD_GO_TO_SCREEN_ID, on_go_to_screen_id_command},
    {CMD_LICENCE, CMD_LICENCE, on_licence_command},
    {CMD_ABOUT, CMD_ABOUT, on_about_command},
    {CMD_DEMO, CMD_DEMO, on_demo_command},
};

using MessageHandler = void (*)(MainWindow& w, const WorkerMessage& message);

struct MessageRoute {
    unsigned message;
    MessageHandler handler;
};

const MessageRoute MESSAGE_ROUTES[] = {
    {MSG_SPEED_PROGRESS, on_speed_progress},   {MSG_SPEED_METHOD, on_speed_method},
    {MSG_SPEED_DONE, on_speed_done},           {MSG_SEARCH_PROGRESS, on_search_progress},
    {MSG_SEARCH_DONE, on_search_done},         {MSG_PAIR_RESULT, on_pair_result},
    {MSG_FACTOR_SNAPSHOT, on_factor_snapshot}, {MSG_GENERATE_PROGRESS, on_generate_progress},
    {MSG_GENERATE_DONE, on_generate_done},     {MSG_RANGE_PROGRESS, on_range_progress},
    {MSG_RANGE_DONE, on_range_done},
};

// Esc, in this order (the first that acts wins): a running generation is
// cancelled, a running search, a running speed test, a running range count;
// running pair searches or factorisation are stopped. The steps of features
// not in this version take their places in the list when they are built.
using EscapeStep = bool (*)(MainWindow& w);
const EscapeStep ESCAPE_STEPS[] = {
    generate_escape, find_escape_search, benchmark_escape, ranges_escape_count, find_escape_followers,
};

}  // namespace

const ScreenHooks& screen_hooks(Screen screen) {
    return SCREENS[static_cast<int>(screen)];
}

bool route_command(MainWindow& w, const Command& command) {
    for (const CommandRoute& route : COMMAND_ROUTES) {
        if (command.id < route.first || command.id > route.last) continue;
        if (command.control != nullptr && command.code != route.notification) continue;
        route.handler(w, command);
        return true;
    }
    return false;
}

bool route_worker_message(MainWindow& w, const WorkerMessage& message) {
    for (const MessageRoute& route : MESSAGE_ROUTES) {
        if (route.message != message.message) continue;
        route.handler(w, message);
        return true;
    }
    return false;
}

bool route_escape(MainWindow& w) {
    for (EscapeStep step : ESCAPE_STEPS)
        if (step(w)) return true;
    return false;
}
