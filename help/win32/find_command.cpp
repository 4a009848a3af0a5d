// Find a command: 360 x 213 dialog units, a box to type in, the list of
// matching entries (name, menu and key at tab stops 130 and 250), Run and
// Cancel. The list is made from the live menu when the dialog opens and
// filtered on every change; Up, Down, Page Up and Page Down in the box
// move the selection. Run, Enter or a double-click runs the selected entry;
// with none selected nothing happens. It carries the ID strip of screen 8.
#include "help/win32/find_command.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "help/command_finder.h"
#include "help/screen_directory.h"
#include "help/win32/decorate_dialog.h"
#include "help/win32/dialog_fit_win.h"
#include "help/win32/dialog_template.h"
#include "help/win32/go_to_screen_id.h"
#include "help/win32/menu_reader.h"
#include "i18n/text.h"
#include "i18n/wide.h"

namespace {

enum FinderControl : int { TYPED_ID = 101, LIST_ID = 102 };
constexpr UINT_PTR LIST_KEYS_SUBCLASS = 0x4643;
constexpr int TYPED_MAX = 95;

struct FinderRecord {
    std::vector<FinderEntry> entries;
    std::vector<int> shown;  // the entry of each list line
};

constexpr const wchar_t* RECORD_PROPERTY = L"QuorvelFinderRecord";

FinderRecord* record_of(HWND dialog) {
    return static_cast<FinderRecord*>(GetPropW(dialog, RECORD_PROPERTY));
}

std::u16string typed_text(HWND box) {
    wchar_t typed[TYPED_MAX + 1] = {};
    const int length = GetWindowTextW(box, typed, TYPED_MAX + 1);
    return std::u16string(as_utf16(typed), length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The arrow and page keys in the box move the list's selection.
LRESULT CALLBACK typed_keys(HWND box, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR list) {
    if (message == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT)) {
        SendMessageW(reinterpret_cast<HWND>(list), message, wp, lp);
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, typed_keys, LIST_KEYS_SUBCLASS);
    return DefSubclassProc(box, message, wp, lp);
}

void fill_list(HWND dialog, FinderRecord& record) {
    HWND list = GetDlgItem(dialog, LIST_ID);
    record.shown = filter_entries(record.entries, typed_text(GetDlgItem(dialog, TYPED_ID)));
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int entry : record.shown)
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(as_wide(finder_line(record.entries[entry]).c_str())));
    if (!record.shown.empty()) SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// ---- Handlers -----------------------------------------------------------------------

BOOL on_init(HWND dialog, FinderRecord& record) {
    SetPropW(dialog, RECORD_PROPERTY, &record);
    HWND typed = GetDlgItem(dialog, TYPED_ID), list = GetDlgItem(dialog, LIST_ID);
    SendMessageW(typed, EM_SETLIMITTEXT, TYPED_MAX, 0);
    const INT tab_stops[] = {130, 250};
    SendMessageW(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tab_stops));
    SetWindowSubclass(typed, typed_keys, LIST_KEYS_SUBCLASS, reinterpret_cast<DWORD_PTR>(list));
    fill_list(dialog, record);
    fit_dialog_to_texts(dialog);
    decorate_dialog(dialog, SCREEN_FIND_COMMAND);
    SetFocus(typed);
    return FALSE;  // the focus is set
}

// The selected entry's position in the entries, or -1.
int selected_entry(HWND dialog, const FinderRecord& record) {
    const LRESULT line = SendMessageW(GetDlgItem(dialog, LIST_ID), LB_GETCURSEL, 0, 0);
    if (line == LB_ERR || line < 0 || static_cast<std::size_t>(line) >= record.shown.size()) return -1;
    return record.shown[static_cast<std::size_t>(line)];
}

void run_selected(HWND dialog, const FinderRecord& record) {
    const int entry = selected_entry(dialog, record);
    if (entry >= 0) EndDialog(dialog, entry + 1);
}

void on_command(HWND dialog, int id, int code) {
    FinderRecord* record = record_of(dialog);
    if (record == nullptr) return;
    if (id == TYPED_ID && code == EN_CHANGE) fill_list(dialog, *record);
    if ((id == LIST_ID && code == LBN_DBLCLK) || id == IDOK) run_selected(dialog, *record);
    if (id == IDCANCEL) EndDialog(dialog, 0);
}

INT_PTR CALLBACK finder_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init(dialog, *reinterpret_cast<FinderRecord*>(lp));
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

void find_command(HWND main_window) {
    FinderRecord record;
    record.entries = finder_entries(read_menu_bar(GetMenu(main_window)));
    DialogTemplate dialog(text(TEXT_FIND_COMMAND_TITLE), 360, 213);
    dialog.add({DialogClass::static_text, text(TEXT_FIND_COMMAND_LABEL), -1, SS_LEFT, 7, 7, 300, 9});
    dialog.add({DialogClass::edit, u"", TYPED_ID, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 18, 346, 13});
    dialog.add({DialogClass::list_box, u"", LIST_ID,
                WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 7,
                36, 346, 150});
    dialog.add({DialogClass::button, text(TEXT_FIND_COMMAND_RUN), IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 235,
                192, 57, 14});
    dialog.add({DialogClass::button, text(TEXT_CANCEL_BUTTON), IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 296, 192,
                57, 14});
    const INT_PTR chosen = dialog.run(main_window, finder_proc, reinterpret_cast<LPARAM>(&record));
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > record.entries.size()) return;
    const FinderEntry& entry = record.entries[static_cast<std::size_t>(chosen - 1)];
    if (entry.screen != 0 && entry.command == CMD_GO_TO_SCREEN_ID && entry.screen != SCREEN_GO_TO_SCREEN_ID) {
        go_to_screen_id(main_window, entry.screen);  // where the screen is, with its ID typed in
        return;
    }
    post_menu_command(main_window, entry.command);
}
