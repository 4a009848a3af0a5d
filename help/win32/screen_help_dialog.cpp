// The screen-help dialog: 340 x 240 dialog units, one read-only multi-line
// box with the screen's name, ID and description, named for screen readers
// after the screen, the caret at its start, and the ID strip of the help
// screen. Esc, Enter or the close box closes it.
#include "help/win32/screen_help_dialog.h"

#include "help/screen_directory.h"
#include "help/screen_help_text.h"
#include "help/win32/accessible_name.h"
#include "help/win32/decorate_dialog.h"
#include "help/win32/dialog_template.h"
#include "i18n/text.h"
#include "i18n/wide.h"

namespace {

constexpr int BOX_ID = 101;

struct ScreenHelpRecord {
    int screen;
};

// ---- Handlers -----------------------------------------------------------------------

BOOL on_init(HWND dialog, const ScreenHelpRecord& record) {
    HWND box = GetDlgItem(dialog, BOX_ID);
    SetWindowTextW(box, as_wide(screen_help_body(record.screen).c_str()));
    const std::u16string name =
        screen_known(record.screen) ? screen_display_name(record.screen) : screen_help_title(record.screen);
    set_accessible_name(box, name);
    decorate_dialog(dialog, SCREEN_HELP, false);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, 0);
    return FALSE;  // the focus is set
}

INT_PTR CALLBACK screen_help_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init(dialog, *reinterpret_cast<const ScreenHelpRecord*>(lp));
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
        case WM_DESTROY:
            clear_accessible_name(GetDlgItem(dialog, BOX_ID));
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void show_screen_help(HWND owner, int screen) {
    DialogTemplate dialog(screen_help_title(screen), 340, 240);
    dialog.add({DialogClass::edit, u"", BOX_ID,
                WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 7, 7, 326,
                226});
    ScreenHelpRecord record{screen};
    dialog.run(owner, screen_help_proc, reinterpret_cast<LPARAM>(&record));
}
