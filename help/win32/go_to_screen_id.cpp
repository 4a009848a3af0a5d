// Go to a screen ID: 260 x 101 dialog units, a box for the ID (63
// characters), a text area that says which screen it is and how to reach
// it, and Open, enabled for a screen whose command the menu offers now (so
// Open never runs a command the menu has greyed), and never for this
// dialog's own screen. It carries the ID strip of screen 9.
#include "help/win32/go_to_screen_id.h"

#include <string>

#include "help/screen_directory.h"
#include "help/screen_help_text.h"
#include "help/win32/decorate_dialog.h"
#include "help/win32/dialog_fit_win.h"
#include "help/win32/dialog_template.h"
#include "help/win32/menu_reader.h"
#include "i18n/text.h"
#include "i18n/wide.h"

namespace {

enum GoToControl : int { ID_BOX = 101, ANSWER_ID = 102 };
constexpr int TYPED_MAX = 63;

struct GoToRecord {
    HWND main_window;
    int typed;
    int screen = 0;  // the screen the box names now
};

constexpr const wchar_t* RECORD_PROPERTY = L"QuorvelGoToRecord";

GoToRecord* record_of(HWND dialog) {
    return static_cast<GoToRecord*>(GetPropW(dialog, RECORD_PROPERTY));
}

std::u16string box_text(HWND box) {
    wchar_t typed[TYPED_MAX + 1] = {};
    const int length = GetWindowTextW(box, typed, TYPED_MAX + 1);
    return std::u16string(as_utf16(typed), length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool can_open(const GoToRecord& record) {
    return screen_opens_from_go_to(record.screen) &&
           menu_command_enabled(GetMenu(record.main_window), screen_command(record.screen));
}

// ---- Handlers -----------------------------------------------------------------------

void on_id_changed(HWND dialog, GoToRecord& record) {
    record.screen = parse_screen_id(box_text(GetDlgItem(dialog, ID_BOX)));
    SetWindowTextW(GetDlgItem(dialog, ANSWER_ID), as_wide(go_to_screen_text(record.screen).c_str()));
    EnableWindow(GetDlgItem(dialog, IDOK), can_open(record) ? TRUE : FALSE);
}

BOOL on_init(HWND dialog, GoToRecord& record) {
    SetPropW(dialog, RECORD_PROPERTY, &record);
    HWND box = GetDlgItem(dialog, ID_BOX);
    SendMessageW(box, EM_SETLIMITTEXT, TYPED_MAX, 0);
    if (screen_known(record.typed)) SetWindowTextW(box, as_wide(screen_id_text(record.typed).c_str()));
    on_id_changed(dialog, record);
    fit_dialog_to_texts(dialog);
    decorate_dialog(dialog, SCREEN_GO_TO_SCREEN_ID);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    return FALSE;  // the focus is set
}

void on_command(HWND dialog, int id, int code) {
    GoToRecord* record = record_of(dialog);
    if (record == nullptr) return;
    if (id == ID_BOX && code == EN_CHANGE) on_id_changed(dialog, *record);
    if (id == IDOK && can_open(*record)) EndDialog(dialog, screen_command(record->screen));
    if (id == IDCANCEL) EndDialog(dialog, 0);
}

INT_PTR CALLBACK go_to_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init(dialog, *reinterpret_cast<GoToRecord*>(lp));
        case WM_COMMAND:
            on_command(dialog, LOWORD(wp), HIWORD(wp));
            return TRUE;
        case WM_DESTROY:
            RemovePropW(dialog, RECORD_PROPERTY);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void go_to_screen_id(HWND main_window, int typed) {
    DialogTemplate dialog(text(TEXT_SCREEN_ID_TITLE), 260, 101);
    dialog.add({DialogClass::static_text, text(TEXT_SCREEN_ID_LABEL), -1, SS_LEFT, 7, 9, 44, 9});
    dialog.add({DialogClass::edit, u"", ID_BOX, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 7, 100, 13});
    dialog.add({DialogClass::static_text, u"", ANSWER_ID, SS_LEFT | SS_NOPREFIX, 7, 26, 246, 48});
    dialog.add({DialogClass::button, text(TEXT_SCREEN_ID_OPEN), IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 135, 80,
                57, 14});
    dialog.add({DialogClass::button, text(TEXT_CLOSE_BUTTON), IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 196, 80,
                57, 14});
    GoToRecord record{main_window, typed};
    const INT_PTR command = dialog.run(main_window, go_to_proc, reinterpret_cast<LPARAM>(&record));
    if (command > 0) post_menu_command(main_window, static_cast<int>(command));
}
