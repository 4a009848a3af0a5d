// Save List's dialog and size question. The dialog starts in Documents,
// or in the data folder in the demo and when Documents cannot be found; it
// asks before overwriting and leaves the working folder alone.
#include "app/win32/list_save_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include "app/win32/app_state.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "ranges/pnt_estimate.h"

namespace {

constexpr DWORD PATH_CHARS = MAX_PATH;  // 259 characters and the terminator

std::u16string documents_folder() {
    PWSTR path = nullptr;
    std::u16string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)) && path != nullptr)
        folder = as_utf16(path);
    CoTaskMemFree(path);  // also when the call failed (it may still have allocated)
    return folder;
}

std::u16string starting_folder() {
    std::u16string folder;
    if (!g_app.command_line.demo) folder = documents_folder();
    if (folder.empty()) folder = utf8_to_utf16(g_app.data_folder.c_str());
    return folder;
}

// The filter text separates its parts with '|'; the dialog wants NULs and a
// double NUL at the end.
std::u16string dialog_filter() {
    std::u16string filter = text(TEXT_RANGE_SAVE_FILTER);
    for (char16_t& c : filter)
        if (c == u'|') c = u'\0';
    filter.push_back(u'\0');
    filter.push_back(u'\0');
    return filter;
}

}  // namespace

bool ask_list_path(HWND owner, std::u16string& path) {
    wchar_t file[PATH_CHARS] = L"primes.txt";
    const std::u16string filter = dialog_filter();
    const std::u16string folder = starting_folder();
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = as_wide(filter.c_str());
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = PATH_CHARS;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : as_wide(folder.c_str());
    dialog.lpstrTitle = as_wide(text(TEXT_RANGE_SAVE_TITLE));
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog)) return false;
    path = as_utf16(file);
    return true;
}

bool list_size_agreed(HWND owner, u64 width, int to_bits) {
    const ListSizeQuestion q = list_size_question(width, to_bits);
    if (!q.ask) return true;
    const std::u16string question =
        format_text(text(TEXT_RANGE_SAVE_SIZE_QUESTION), {q.million_primes, q.megabytes});
    UINT style = MB_YESNO | MB_ICONQUESTION;
    if (right_to_left(current_language())) style |= MB_RIGHT | MB_RTLREADING;
    return MessageBoxW(owner, as_wide(question.c_str()), L"Quorvel", style) == IDYES;
}
