// The keyboard card of the menus as they stand, written to the temporary
// folder through the atomic save and opened by its full path with the
// shell's "open" verb, so the system's browser for .html files shows it
// for printing. A failed write or nothing to open it is error QVL-E-004.
#include "app/win32/key_card_command.h"

#include <shellapi.h>

#include <string>

#include "app/logic/key_card.h"
#include "app/logic/window_texts.h"
#include "app/win32/main_window.h"
#include "app/win32/show_error.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "support/log.h"

namespace {

constexpr int SHELL_EXECUTE_FAILED = 32;  // ShellExecuteW results up to this are errors

// "<temporary folder>\Quorvel keyboard and mouse card.html"; the current
// folder when the temporary one is not known.
std::u16string key_card_path() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    const std::u16string base = length == 0 || length > MAX_PATH ? u".\\" : as_utf16(folder);
    return base + KEY_CARD_FILE_NAME_16;
}

}  // namespace

void on_key_card_command(MainWindow& w, const Command&) {
    const std::u16string path = key_card_path();
    const bool written = save_key_card(utf16_to_utf8(path.c_str()), build_menu_tree(w.machine, w.choices));
    const auto opened = written
                            ? reinterpret_cast<INT_PTR>(ShellExecuteW(w.hwnd, L"open", as_wide(path.c_str()),
                                                                      nullptr, nullptr, SW_SHOWNORMAL))
                            : 0;
    if (written && opened <= SHELL_EXECUTE_FAILED) log("keyboard card: no program opened the card");
    if (opened <= SHELL_EXECUTE_FAILED) show_error(w.hwnd, ERROR_KEY_CARD, text(TEXT_KEY_CARD_FAILED));
}
