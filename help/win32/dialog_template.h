// The shared dialogs are built from in-memory templates: a title, a size
// and controls in dialog units, Segoe UI 9 pt, mirrored right to left in
// Arabic. A dialog then fits itself to its texts (dialog_fit_win.h).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The predefined control classes of a template.
enum class DialogClass : WORD { button = 0x0080, edit = 0x0081, static_text = 0x0082, list_box = 0x0083 };

struct DialogItem {
    DialogClass window_class;
    std::u16string text;
    int id;
    DWORD style;  // WS_CHILD | WS_VISIBLE are added
    short x, y, width, height;
    DWORD ex_style = 0;
};

class DialogTemplate {
public:
    // A modal dialog with a caption and a close box, centred on its owner.
    DialogTemplate(std::u16string title, short width, short height);
    void add(const DialogItem& item) { items_.push_back(item); }
    // Runs the dialog modally over owner; the result of EndDialog, or -1.
    INT_PTR run(HWND owner, DLGPROC procedure, LPARAM parameter) const;

private:
    std::vector<WORD> build() const;

    std::u16string title_;
    short width_, height_;
    std::vector<DialogItem> items_;
};
