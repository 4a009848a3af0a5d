// The help layer's commands, as thin handlers: each opens its window or
// dialog of help/win32 over the main window. About is told the demo mode
// and what this computer is.
#include "app/win32/help_commands.h"

#include <vector>

#include "app/win32/app_state.h"
#include "app/win32/main_window.h"
#include "help/about_text.h"
#include "help/win32/about_box.h"
#include "help/win32/find_command.h"
#include "help/win32/go_to_screen_id.h"
#include "help/win32/help_window.h"
#include "help/win32/text_box.h"
#include "i18n/wide.h"
#include "platform/cpu_features.h"

namespace {

constexpr const wchar_t* PROCESSOR_KEY = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// The processor's name as the registry stores it (outside text: its length
// is asked first and whatever comes back is read as text only).
std::u16string registry_processor_name() {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, PROCESSOR_KEY, L"ProcessorNameString", RRF_RT_REG_SZ, nullptr,
                     nullptr, &bytes) != ERROR_SUCCESS ||
        bytes == 0)
        return std::u16string();
    std::vector<wchar_t> name(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, PROCESSOR_KEY, L"ProcessorNameString", RRF_RT_REG_SZ, nullptr,
                     name.data(), &bytes) != ERROR_SUCCESS)
        return std::u16string();
    name.back() = L'\0';
    return std::u16string(as_utf16(name.data()));
}

AboutFacts about_facts() {
    AboutFacts facts;
    facts.demo = g_app.command_line.demo;
    facts.presentation = g_app.command_line.presentation;
    facts.system_description =
        processor_lines(registry_processor_name(), has_avx2(), has_avx512f(), has_avx512_ifma());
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
