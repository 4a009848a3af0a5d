// The command numbers of the menu bar and the accelerators (16-bit menu
// item identifiers; a submenu has none).
#pragma once

enum CommandId : int {
    CMD_NONE = 0,  // an item that runs nothing (the greyed "No graphics card found")
    CMD_COPY_RESULT = 201,
    CMD_RUN_SPEED_TEST = 202,
    CMD_EXIT = 203,
    CMD_HELP = 204,
    CMD_ABOUT = 205,
    CMD_CERTAINTY_STANDARD = 206,
    CMD_CERTAINTY_MAXIMUM = 207,
    CMD_SELECT_ALL = 208,
    CMD_GENERATE_SCREEN = 209,
    CMD_KEY_CARD = 210,
    CMD_COMPARE_ALL = 221,
    CMD_CANCEL_SPEED_TEST = 222,
    CMD_BACK_TO_FIND = 223,
    CMD_SHOW_HISTORY = 224,
    CMD_EXPORT_HISTORY = 225,
    CMD_CLEAR_HISTORY = 226,
    CMD_SELF_TEST = 227,
    CMD_RANGES_SCREEN = 228,
    CMD_SIZE_FIRST = 230,  // 230..233: speed-test size 0..3
    CMD_METHOD_FASTEST = 240,
    CMD_METHOD_FIRST = 241,   // 241..248: method 0..7
    CMD_THREADS_FIRST = 260,  // 260..275: thread choice 0..15
    CMD_CARD_OFF = 280,
    CMD_CARD_FIRST = 281,  // 281..296: graphics card 0..15
    CMD_PRINTABLE_GUIDE = 320,
    CMD_FIND_COMMAND = 321,
    CMD_GO_TO_SCREEN_ID = 322,
    CMD_WHATS_NEW = 323,
    CMD_DEMO = 324,
    CMD_DIAGNOSTIC_LOGGING = 325,
    CMD_COPY_DIAGNOSTIC_REPORT = 326,
    CMD_OPEN_LOG_FOLDER = 327,
    CMD_SUPPORT_BUNDLE = 328,
    CMD_REPORT_PROBLEM = 329,
    CMD_LICENCE = 331,
    CMD_NOTES = 332,
};

constexpr int SPEED_TEST_SIZES = 4;
constexpr int METHOD_COUNT = 8;
constexpr int METHOD_FASTEST = -2;  // BenchMethod of "Fastest available"
constexpr int METHOD_GRAPHICS_CARD = 6;
constexpr int THREAD_CHOICES_MAX = 16;
constexpr int GRAPHICS_CARDS_MAX = 16;
