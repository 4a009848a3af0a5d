// The text box: 380 x 272 dialog units, a read-only multi-line box without
// a length limit and a default Close button; Enter or Esc closes it. The
// text goes in only as text, never as a format: its line breaks made CR LF
// and any other control a blank, whoever gave it.
#include "help/win32/text_box.h"

#include "help/box_text.h"
#include "help/win32/dialog_fit_win.h"
#include "help/win32/dialog_template.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "i18n/wide.h"

namespace {

constexpr int BOX_ID = 101;
constexpr std::size_t TITLE_MAX = 255;  // characters of a title shown

struct TextBoxRecord {
    const std::u16string* text;
};

BOOL on_init(HWND dialog, const TextBoxRecord& record) {
    HWND box = GetDlgItem(dialog, BOX_ID);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
    SetWindowTextW(box, as_wide(viewer_text(*record.text).c_str()));
    fit_dialog_to_texts(dialog);
    SendMessageW(box, EM_SETSEL, 0, 0);
    return TRUE;  // the focus goes to the Close button
}

INT_PTR CALLBACK text_box_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init(dialog, *reinterpret_cast<const TextBoxRecord*>(lp));
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void show_text_box(HWND owner, const std::u16string& title, const std::u16string& text) {
    std::u16string close;
    {
        SharedLanguageScope scope;
        close = utf8_to_utf16(shared_text(SHARED_TEXT_CLOSE_BUTTON));
    }
    DialogTemplate dialog(box_line(title, TITLE_MAX + 1), 380, 272);
    dialog.add({DialogClass::edit, u"", BOX_ID,
                WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 8, 364,
                236});
    dialog.add({DialogClass::button, close, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 322, 250, 50, 14});
    TextBoxRecord record{&text};
    dialog.run(owner, text_box_proc, reinterpret_cast<LPARAM>(&record));
}
