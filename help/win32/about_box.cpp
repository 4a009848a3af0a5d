// The About box: 320 x 252 dialog units with the logo, the product name and
// version in the dialog's font made bold and 1.5 times as high, the maker
// lines, a read-only box with the version line, the description, the
// language and this computer, and Privacy..., which opens the privacy
// statement. It carries the ID strip of screen 6; Esc or the close box
// closes it, and the caret starts at the top of the read-only box.
#include "help/win32/about_box.h"

#include "help/screen_directory.h"
#include "help/win32/decorate_dialog.h"
#include "help/win32/dialog_fit_win.h"
#include "help/win32/dialog_template.h"
#include "help/win32/logo.h"
#include "help/win32/text_box.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "platform/win32/handles.h"

namespace {

enum AboutControl : int { LOGO_ID = 201, HEADING_ID, MAKER_ID, BOX_ID, PRIVACY_ID };

struct AboutRecord {
    const AboutFacts* facts;
    FontHolder heading_font;  // the bold heading's, released with the box
};

constexpr const wchar_t* RECORD_PROPERTY = L"QuorvelAboutRecord";

AboutRecord* record_of(HWND dialog) {
    return static_cast<AboutRecord*>(GetPropW(dialog, RECORD_PROPERTY));
}

FontHolder heading_font(HWND dialog) {
    LOGFONTW font = {};
    HFONT dialog_font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (dialog_font == nullptr || GetObjectW(dialog_font, sizeof font, &font) == 0) return FontHolder();
    font.lfHeight = font.lfHeight * 3 / 2;
    font.lfWeight = FW_BOLD;
    return FontHolder(CreateFontIndirectW(&font));
}

// ---- Handlers -----------------------------------------------------------------------

BOOL on_init(HWND dialog, AboutRecord& record) {
    SetPropW(dialog, RECORD_PROPERTY, &record);
    record.heading_font = heading_font(dialog);
    HWND heading = GetDlgItem(dialog, HEADING_ID);
    if (record.heading_font)
        SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(record.heading_font.get()), FALSE);
    SetWindowTextW(heading, as_wide(about_heading().c_str()));
    SetWindowTextW(GetDlgItem(dialog, MAKER_ID), as_wide(about_maker_lines(record.facts->demo).c_str()));
    HWND box = GetDlgItem(dialog, BOX_ID);
    SetWindowTextW(box, as_wide(about_box_text(*record.facts).c_str()));
    fit_dialog_to_texts(dialog);
    decorate_dialog(dialog, SCREEN_ABOUT);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, 0);
    return FALSE;  // the focus is set
}

void on_draw_item(const DRAWITEMSTRUCT* item) {
    if (item == nullptr || item->CtlID != LOGO_ID) return;
    draw_logo(item->hDC, item->rcItem);
}

void on_command(HWND dialog, int id) {
    if (id == PRIVACY_ID) show_text_box(dialog, privacy_title(), privacy_statement());
    if (id == IDCANCEL) EndDialog(dialog, 0);
}

INT_PTR CALLBACK about_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_INITDIALOG:
            return on_init(dialog, *reinterpret_cast<AboutRecord*>(lp));
        case WM_DRAWITEM:
            on_draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_COMMAND:
            on_command(dialog, LOWORD(wp));
            return TRUE;
        case WM_DESTROY:
            if (AboutRecord* record = record_of(dialog)) {
                SendMessageW(GetDlgItem(dialog, HEADING_ID), WM_SETFONT, 0, FALSE);
                record->heading_font.reset();
            }
            RemovePropW(dialog, RECORD_PROPERTY);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void show_about(HWND owner, const AboutFacts& facts) {
    std::u16string privacy;
    {
        SharedLanguageScope scope;
        privacy = utf8_to_utf16(shared_text(SHARED_TEXT_ABOUT_PRIVACY_BUTTON));
    }
    DialogTemplate dialog(about_title(), 320, 252);
    dialog.add({DialogClass::static_text, u"", LOGO_ID, SS_OWNERDRAW, 10, 6, 100, 26});
    dialog.add({DialogClass::static_text, u"", HEADING_ID, SS_LEFT | SS_NOPREFIX, 118, 8, 194, 14});
    dialog.add({DialogClass::static_text, u"", MAKER_ID, SS_LEFT | SS_NOPREFIX, 118, 24, 194, 36});
    dialog.add({DialogClass::edit, u"", BOX_ID,
                WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 10, 64,
                300, 158});
    dialog.add({DialogClass::button, privacy, PRIVACY_ID, WS_TABSTOP | BS_PUSHBUTTON, 10, 230, 50, 14});
    AboutRecord record{&facts, FontHolder()};
    dialog.run(owner, about_proc, reinterpret_cast<LPARAM>(&record));
}
