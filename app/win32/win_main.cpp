// Quorvel.exe: the start-up sequence and the message loop.
//
// Start-up reads the command line, chooses the language, fixes the data
// folder and starts the diagnostic log and the crash reports, then creates
// the main window and runs the message loop until the window closes. -keycard writes the keyboard
// card and exits, -dumpmenus writes the menu dump and exits, --notes-test runs the notebook alone and
// exits; the other windowless modes join the sequence as their features are built, and until then each
// says so on the console and in the log and ends with its failure code (app/logic/not_in_this_version).
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/logic/command_line.h"
#include "app/logic/key_card.h"
#include "app/logic/language_choice.h"
#include "app/logic/menu_dump.h"
#include "app/logic/not_in_this_version.h"
#include "app/logic/program_identity.h"
#include "app/win32/app_state.h"
#include "app/win32/crash_start.h"
#include "app/win32/main_window.h"
#include "app/win32/menu_bar.h"
#include "app/win32/notes_command.h"
#include "app/win32/report_offer_dialog.h"
#include "app/win32/settings_window.h"
#include "core/certainty.h"
#include "help/win32/help_window.h"
#include "i18n/text.h"
#include "i18n/wide.h"
#include "pages/win32/dpi.h"
#include "platform/win32/handles.h"
#include "support/crash_handler.h"
#include "support/data_folder.h"
#include "support/log.h"
#include "support/logging_switch.h"

AppState g_app;

namespace {

constexpr u64 FIXED_DEMO_SEED = 0x5EEDF1C5;
constexpr int ICON_RESOURCE = 1;

// The arguments after the program path, as the platform's splitter gives them.
std::vector<std::u16string> command_line_arguments() {
    int count = 0;
    LocalHolder<LPWSTR*> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::u16string> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.emplace_back(as_utf16(argv.get()[i]));
    return arguments;
}

std::u16string user_locale_name() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return std::u16string();
    return as_utf16(name);
}

// Each line goes to the log and to the console the program was started
// from (if any).
void report_start_lines(const std::vector<std::string>& lines) {
    HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    for (const std::string& line : lines) {
        log("command line: %s", line.c_str());
        if (console == nullptr || console == INVALID_HANDLE_VALUE) continue;
        const std::string message = "Quorvel: " + line + "\r\n";
        DWORD written = 0;
        WriteFile(console, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    }
}

// The switches of the window run whose features are not built are named
// above the start hint.
void show_window_note(MainWindow& w, const std::u16string& note) {
    if (!note.empty()) show_plain_text(w, note + u"\r\n\r\n" + plain_text(w));
}

void choose_and_set_language(const CommandLine& line) {
    g_app.language = choose_language(line.lang_given, line.lang, user_locale_name());
    set_language(g_app.language);
}

void start_data_folder_and_log(const CommandLine& line) {
    if (line.demo) use_demo_data_folder();
    g_app.data_folder = data_folder();
    start_logging(g_app.data_folder, PRODUCT_VERSION, line.debug, line.demo);
}

void seed_random_bases(const CommandLine& line) {
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    const u64 seed = line.fixed_demo ? FIXED_DEMO_SEED
                                     : static_cast<u64>(counter.QuadPart) ^
                                           (static_cast<u64>(GetCurrentProcessId()) << 32);
    seed_random_stream_128(seed);
}

void init_common_controls() {
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);
}

void load_icons(HINSTANCE instance) {
    const auto load = [instance](int metric_x, int metric_y) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ICON_RESOURCE), IMAGE_ICON,
                                             GetSystemMetrics(metric_x), GetSystemMetrics(metric_y),
                                             LR_SHARED));
    };
    g_app.icon_large = load(SM_CXICON, SM_CYICON);
    g_app.icon_small = load(SM_CXSMICON, SM_CYSMICON);
}

// Each message goes first to the accelerators (for the main window,
// whichever window has the focus), then to the dialog-style keyboard
// handling of the help window and of the main window, and only then to the
// usual translation and dispatch.
int run_message_loop(HWND main, HACCEL accelerators) {
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (accelerators != nullptr && TranslateAcceleratorW(main, accelerators, &msg)) continue;
        if (HWND help = help_window(); help != nullptr && IsDialogMessageW(help, &msg)) continue;
        if (IsWindow(main) && IsDialogMessageW(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    g_app.instance = instance;
    g_app.command_line = read_command_line(command_line_arguments());
    const CommandLine& line = g_app.command_line;
    choose_and_set_language(line);
    start_data_folder_and_log(line);
    install_crash_reports(line);
    if (line.crash_test) raise_crash_test();
    // A refused path: the mode that wanted it writes nothing.
    report_start_lines(command_line_problems(line));
    const NotInThisVersion not_built = not_in_this_version(line);
    report_start_lines(not_built.lines);
    // Every windowless mode ends through end_windowless_run: a scripted run is no failed start.
    if (not_built.ends_process) return end_windowless_run(not_built.exit_code);
    const WindowlessMode windowless = first_windowless_mode(line);
    if (windowless == WindowlessMode::notes_test) return end_windowless_run(run_notes_test(line));
    if (windowless == WindowlessMode::key_card || windowless == WindowlessMode::menu_dump) {
        MenuChoices choices;
        choices.logging = logging_on();
        if (windowless == WindowlessMode::key_card)
            return end_windowless_run(write_key_card_file(line.export_path, read_menu_machine(), choices));
        return end_windowless_run(write_menu_dump(line.export_path, read_menu_machine(), choices));
    }
    enable_per_monitor_dpi();

    init_common_controls();
    seed_random_bases(line);
    load_icons(instance);
    if (!register_main_window_class(instance)) return 1;
    HWND main = create_main_window(instance);
    if (main == nullptr) return 1;
    g_app.main_window = main;
    ask_safe_start(main);
    apply_settings_at_start(main_window(), show_command);
    show_window_note(main_window(), not_built.window_note);
    main_window_ready(main);
    if (!line.demo) offer_last_report(main);
    AcceleratorHolder accelerators(create_accelerators());
    const int exit_code = run_message_loop(main, accelerators.get());
    stop_watchdog();
    return exit_code;
}
