// The report offer: a dialog from an in-memory template with the
// explanation, the report in a read-only box, and Copy report, Open the
// folder and Send to Tessmark...; Esc or the close box ends it. Its texts
// are the shared texts in the interface language; the grey screen ID at
// its foot names screen 10. The report is marked seen once the dialog
// shows it, so a start that ends before offering it offers it again.
#include "app/win32/report_offer_dialog.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/logic/program_identity.h"
#include "app/logic/recent_actions.h"
#include "app/win32/app_state.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "support/crash_handler.h"
#include "support/explorer.h"
#include "support/log.h"
#include "support/mail_link.h"
#include "support/report_offer.h"

namespace {

constexpr int ID_EXPLANATION = 101, ID_REPORT = 102, ID_COPY = 103, ID_FOLDER = 104, ID_SEND = 105,
              ID_SCREEN = 106;
constexpr const char* SCREEN_ACTION = "QVL-S-010 Quorvel closed unexpectedly";
constexpr std::size_t LINK_BUFFER = 4096;

struct OfferState {
    const OfferedReport* report;
    std::string folder;
    bool shown = false;
};

// ---- The template --------------------------------------------------------------------

class DialogTemplate {
public:
    DialogTemplate(DWORD style, DWORD ex_style, short width, short height, int items) {
        align(4);
        add_dword(style);
        add_dword(ex_style);
        words_.push_back(static_cast<WORD>(items));
        add_rect(0, 0, width, height);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard class
        words_.push_back(0);  // the title is set at WM_INITDIALOG
        words_.push_back(9);  // DS_SETFONT: 9 points
        add_text(L"Segoe UI");
    }
    void add_item(DWORD style, short x, short y, short cx, short cy, int id, WORD class_atom) {
        align(2);
        add_dword(style | WS_CHILD | WS_VISIBLE);
        add_dword(0);
        add_rect(x, y, cx, cy);
        words_.push_back(static_cast<WORD>(id));
        words_.push_back(0xFFFF);
        words_.push_back(class_atom);
        words_.push_back(0);  // the text is set at WM_INITDIALOG
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    // Items start on a DWORD boundary; a vector of WORDs is aligned for DWORDs at its start.
    void align(int) {
        if (words_.size() % 2 != 0) words_.push_back(0);
    }
    void add_dword(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void add_rect(short x, short y, short cx, short cy) {
        for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    }
    void add_text(const wchar_t* text) {
        for (; *text != L'\0'; ++text) words_.push_back(static_cast<WORD>(*text));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

constexpr WORD BUTTON = 0x0080, EDIT = 0x0081, STATIC = 0x0082;

DialogTemplate offer_template() {
    const DWORD ex_style = right_to_left(current_language()) ? WS_EX_LAYOUTRTL : 0;
    DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, ex_style,
                     330, 236, 6);
    t.add_item(SS_LEFT | SS_NOPREFIX, 7, 7, 316, 34, ID_EXPLANATION, STATIC);
    t.add_item(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 44, 316,
               156, ID_REPORT, EDIT);
    t.add_item(BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 206, 90, 14, ID_COPY, BUTTON);
    t.add_item(BS_PUSHBUTTON | WS_TABSTOP, 102, 206, 100, 14, ID_FOLDER, BUTTON);
    t.add_item(BS_PUSHBUTTON | WS_TABSTOP, 207, 206, 116, 14, ID_SEND, BUTTON);
    t.add_item(SS_LEFT | SS_NOPREFIX, 7, 225, 120, 8, ID_SCREEN, STATIC);
    return t;
}

// ---- Handlers -----------------------------------------------------------------------------

void set_text(HWND dialog, int id, const std::string& utf8) {
    SetDlgItemTextW(dialog, id, as_wide(utf8_to_utf16(utf8.c_str()).c_str()));
}

void fill_texts(HWND dialog, const OfferedReport& report) {
    SharedLanguageScope shared;
    const char* product = reliability_identity().product;
    SetWindowTextW(dialog,
                   as_wide(utf8_to_utf16(format_utf8(shared_text(report.hang ? SHARED_TEXT_HANG_TITLE
                                                                             : SHARED_TEXT_CRASH_TITLE),
                                                     {product})
                                             .c_str())
                               .c_str()));
    set_text(
        dialog, ID_EXPLANATION,
        format_utf8(shared_text(report.hang ? SHARED_TEXT_HANG_OFFER : SHARED_TEXT_CRASH_OFFER), {product}));
    set_text(dialog, ID_COPY, shared_text(SHARED_TEXT_REPORT_COPY_BUTTON));
    set_text(dialog, ID_FOLDER, shared_text(SHARED_TEXT_REPORT_OPEN_FOLDER_BUTTON));
    set_text(dialog, ID_SEND, shared_text(SHARED_TEXT_REPORT_SEND_BUTTON));
}

void on_init(HWND dialog, OfferState& state) {
    fill_texts(dialog, *state.report);
    HWND box = GetDlgItem(dialog, ID_REPORT);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    set_text(dialog, ID_REPORT, state.report->text);
    SetDlgItemTextW(dialog, ID_SCREEN, L"QVL-S-010");
    SendMessageW(GetDlgItem(dialog, ID_SCREEN), WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    mark_report_seen(state.folder, state.report->name);
    state.shown = true;
    log("screen: %s", SCREEN_ACTION);
    record_recent_action(RecentKind::screen, SCREEN_ACTION);
    log("crash report offered: %s", state.report->name.c_str());
    SetFocus(GetDlgItem(dialog, ID_COPY));
}

void copy_report(HWND dialog) {
    HWND box = GetDlgItem(dialog, ID_REPORT);
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, WM_COPY, 0, 0);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    log("crash report: copied");
}

void send_report(HWND dialog, const OfferedReport& report) {
    const ReliabilityIdentity& identity = reliability_identity();
    const std::string subject = report_mail_subject(identity.product, identity.version, report.hang);
    std::vector<char> link(LINK_BUFFER);
    if (mail_link(identity.address, subject.c_str(), report.text.c_str(), link.data(), link.size()) == 0)
        return;
    const std::u16string wide = utf8_to_utf16(link.data());
    // A mail program that does not open shows nothing; the user can still copy the report.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(dialog, L"open", as_wide(wide.c_str()), nullptr, nullptr, SW_SHOWNORMAL));
    log("crash report: mail link %s", result > 32 ? "opened" : "not opened");
}

INT_PTR on_command(HWND dialog, OfferState& state, int id) {
    switch (id) {
        case ID_COPY:
        case IDOK:  // Enter: the default button
            copy_report(dialog);
            return TRUE;
        case ID_FOLDER:
            show_in_explorer(dialog, state.report->path);
            return TRUE;
        case ID_SEND:
            send_report(dialog, *state.report);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK offer_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* state = reinterpret_cast<OfferState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lparam);
            on_init(dialog, *reinterpret_cast<OfferState*>(lparam));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            return state != nullptr ? on_command(dialog, *state, LOWORD(wparam)) : FALSE;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lparam) == GetDlgItem(dialog, ID_SCREEN)) {
                const auto dc = reinterpret_cast<HDC>(wparam);
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void offer_last_report(HWND owner) {
    OfferState state{nullptr, crash_folder()};
    const std::optional<OfferedReport> report = report_to_offer(state.folder);
    if (!report) return;
    state.report = &*report;
    const DialogTemplate dialog = offer_template();
    DialogBoxIndirectParamW(g_app.instance, dialog.get(), owner, offer_procedure,
                            reinterpret_cast<LPARAM>(&state));
    if (!state.shown) log("crash report: the offer could not be shown");
}
