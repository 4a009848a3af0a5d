// The crash and hang reports at start-up and exit of Quorvel.exe.
#include "app/win32/crash_start.h"

#include <cstdint>
#include <string>

#include "app/logic/crash_reports.h"
#include "app/logic/program_identity.h"
#include "app/logic/start_failures.h"
#include "app/win32/app_state.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "support/crash_handler.h"
#include "support/log.h"

namespace {

UINT reading_order() {
    return right_to_left(current_language()) ? MB_RIGHT | MB_RTLREADING : 0;
}

}  // namespace

void install_crash_reports(const CommandLine& line) {
    if (!start_crash_reports(g_app.data_folder))
        log("crash reports: the crash handler could not be installed");
    g_app.start_failures = count_start(line, crash_folder());
    if (g_app.start_failures > 0)
        log("start-up: %d earlier starts ended before the window", g_app.start_failures);
}

void raise_crash_test() {
    log("crash test: raising an access fault");
    // The address is read at run time, so the compiler keeps the access.
    volatile std::uintptr_t address = 0;
    *reinterpret_cast<volatile int*>(address) = 1;
    for (;;) Sleep(INFINITE);  // never reached: the fault ends the process
}

int end_windowless_run(int exit_code) {
    return start_did_not_fail(g_app.command_line, crash_folder(), exit_code);
}

void ask_safe_start(HWND owner) {
    if (!offers_safe_start(g_app.start_failures)) return;
    std::u16string title, question;
    {
        SharedLanguageScope shared;
        title = utf8_to_utf16(format_utf8(shared_text(SHARED_TEXT_SAFE_START_TITLE), {PRODUCT_NAME}).c_str());
        question = utf8_to_utf16(
            format_utf8(shared_text(SHARED_TEXT_SAFE_START_QUESTION),
                        {PRODUCT_NAME, g_app.start_failures, shared_text(SHARED_TEXT_SAFE_START_MEANING)})
                .c_str());
    }
    log("safe start: asked after %d failed starts", g_app.start_failures);
    if (MessageBoxW(owner, as_wide(question.c_str()), as_wide(title.c_str()),
                    MB_YESNO | MB_ICONWARNING | reading_order()) != IDYES)
        return;
    Settings& settings = g_app.settings;
    settings.places.data_folder = g_app.data_folder;
    settings.places.demo = g_app.command_line.demo;
    settings.reset_to_defaults();
    MessageBoxW(owner, as_wide(text(TEXT_SAFE_START_DONE)), as_wide(PRODUCT_NAME_16),
                MB_OK | MB_ICONINFORMATION | reading_order());
}

void main_window_ready(HWND main) {
    start_did_not_fail(g_app.command_line, crash_folder());
    if (!watch_window(main)) log("crash reports: the hang watchdog could not be started");
}
