// The extended dialog template (DLGTEMPLATEEX) written into a WORD buffer:
// the header, the font, then each item DWORD-aligned with its class as an
// atom. The dialog is mirrored (WS_EX_LAYOUTRTL) in a right-to-left
// language, and its children inherit the mirroring.
#include "help/win32/dialog_template.h"

#include "i18n/language.h"
#include "i18n/text.h"

namespace {

constexpr DWORD DIALOG_STYLE = DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr WORD FONT_POINTS = 9;
constexpr const char16_t* FONT_FACE = u"Segoe UI";

void put_dword(std::vector<WORD>& out, DWORD value) {
    out.push_back(LOWORD(value));
    out.push_back(HIWORD(value));
}

void put_text(std::vector<WORD>& out, const std::u16string& text) {
    for (char16_t c : text) out.push_back(c);
    out.push_back(0);
}

void align_dword(std::vector<WORD>& out) {
    if (out.size() % 2 != 0) out.push_back(0);
}

}  // namespace

DialogTemplate::DialogTemplate(std::u16string title, short width, short height)
    : title_(std::move(title)), width_(width), height_(height) {}

std::vector<WORD> DialogTemplate::build() const {
    std::vector<WORD> out;
    out.push_back(1);       // dlgVer
    out.push_back(0xFFFF);  // signature: extended template
    put_dword(out, 0);      // help id
    put_dword(out, right_to_left(current_language()) ? WS_EX_LAYOUTRTL : 0);
    put_dword(out, DIALOG_STYLE);
    out.push_back(static_cast<WORD>(items_.size()));
    for (short v : {short(0), short(0), width_, height_}) out.push_back(static_cast<WORD>(v));
    out.push_back(0);  // no menu
    out.push_back(0);  // the standard dialog class
    put_text(out, title_);
    out.push_back(FONT_POINTS);
    out.push_back(FW_NORMAL);
    out.push_back(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, character set
    put_text(out, FONT_FACE);
    for (const DialogItem& item : items_) {
        align_dword(out);
        put_dword(out, 0);  // help id
        put_dword(out, item.ex_style);
        put_dword(out, WS_CHILD | WS_VISIBLE | item.style);
        for (short v : {item.x, item.y, item.width, item.height}) out.push_back(static_cast<WORD>(v));
        put_dword(out, static_cast<DWORD>(item.id));
        out.push_back(0xFFFF);
        out.push_back(static_cast<WORD>(item.window_class));
        put_text(out, item.text);
        out.push_back(0);  // no creation data
    }
    return out;
}

INT_PTR DialogTemplate::run(HWND owner, DLGPROC procedure, LPARAM parameter) const {
    const std::vector<WORD> words = build();
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                   owner, procedure, parameter);
}
