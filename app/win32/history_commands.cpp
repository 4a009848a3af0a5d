// The history commands. The page is built from the file as it is now; the
// export writes an identical copy through the atomic save, so a failed
// export never leaves half a file where the user pointed.
#include "app/win32/history_commands.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/logic/program_identity.h"
#include "app/win32/app_state.h"
#include "app/win32/main_window.h"
#include "app/win32/result_area.h"
#include "app/win32/screen_switch.h"
#include "app/win32/show_error.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/text_ids.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "pages/page_text.h"
#include "speed_history/history_page.h"
#include "support/file_save.h"

namespace {

constexpr DWORD PATH_CHARS = MAX_PATH;

std::string history_file() {
    return history_path(g_app.data_folder);
}

// The stored "YYYY-MM-DD" and "HH:MM" in the user's short date and time
// without seconds; the stored form when they cannot be read.
std::u16string when_in_user_format(const HistoryRecord& record) {
    const std::string date = utf16_to_utf8(record.date.c_str());
    const std::string time = utf16_to_utf8(record.time.c_str());
    SYSTEMTIME st = {};
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(date.c_str(), "%4u-%2u-%2u", &year, &month, &day) != 3 ||
        std::sscanf(time.c_str(), "%2u:%2u", &hour, &minute) != 2 || month < 1 || month > 12 || day < 1 ||
        day > 31 || hour > 23 || minute > 59)
        return history_when_plain(record);
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    wchar_t date_text[80];
    wchar_t time_text[80];
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date_text, 80, nullptr) ==
            0 ||
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time_text, 80) == 0)
        return history_when_plain(record);
    return std::u16string(as_utf16(date_text)) + u" " + as_utf16(time_text);
}

UINT box_style(UINT style) {
    if (right_to_left(current_language())) style |= MB_RIGHT | MB_RTLREADING;
    return style;
}

std::u16string documents_folder() {
    PWSTR path = nullptr;
    std::u16string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)) && path != nullptr)
        folder = as_utf16(path);
    CoTaskMemFree(path);
    return folder;
}

std::u16string dialog_filter() {
    std::u16string filter = text(TEXT_HISTORY_EXPORT_FILTER);
    for (char16_t& c : filter)
        if (c == u'|') c = u'\0';
    filter.push_back(u'\0');
    filter.push_back(u'\0');
    return filter;
}

bool ask_export_path(HWND owner, std::u16string& path) {
    wchar_t file[PATH_CHARS] = L"Quorvel-benchmarks.csv";
    const std::u16string filter = dialog_filter();
    std::u16string folder = g_app.command_line.demo ? std::u16string() : documents_folder();
    if (folder.empty()) folder = utf8_to_utf16(g_app.data_folder);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = as_wide(filter.c_str());
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = PATH_CHARS;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : as_wide(folder.c_str());
    dialog.lpstrTitle = as_wide(text(TEXT_HISTORY_EXPORT_TITLE));
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog)) return false;
    path = as_utf16(file);
    return true;
}

bool history_refused(const MainWindow& w) {
    return w.busy.speed_test || w.busy.search || w.busy.count;
}

void show_history_page(MainWindow& w) {
    const std::string path = history_file();
    const HistoryText history = read_history(path);
    ResultPage& page = result_page();
    build_history_page(page, history, path, when_in_user_format);
    const std::u16string plain = history_plain_text(history);
    page.show(plain.c_str(), false);
}

}  // namespace

void history_on_show(MainWindow& w, const Command&) {
    if (history_refused(w)) return;
    switch_screen(w, Screen::benchmark);
    show_history_page(w);
}

void history_on_export(MainWindow& w, const Command&) {
    const std::string path = history_file();
    const FileContents file = read_file(path, HISTORY_MAX_BYTES);
    if (file.status == ReadStatus::missing) {
        MessageBoxW(w.hwnd, as_wide(text(TEXT_HISTORY_NONE_TO_EXPORT)), as_wide(PRODUCT_NAME_16),
                    box_style(MB_OK | MB_ICONINFORMATION));
        return;
    }
    std::u16string chosen;
    if (!ask_export_path(w.hwnd, chosen)) return;
    unsigned long error = 0;
    if (file.status != ReadStatus::ok) {
        error = static_cast<unsigned long>(file.error);
    } else if (!save_file(utf16_to_utf8(chosen.c_str()), file.data.data(), file.data.size())) {
        error = static_cast<unsigned long>(errno);
    } else {
        return;
    }
    show_error(w.hwnd, 1, format_text(text(TEXT_HISTORY_EXPORT_FAILED), {chosen, error}));
}

void history_on_clear(MainWindow& w, const Command&) {
    if (history_refused(w)) return;
    const std::string path = history_file();
    if (file_size(path) < 0) return;
    if (MessageBoxW(w.hwnd, as_wide(text(TEXT_HISTORY_CLEAR_QUESTION)), as_wide(PRODUCT_NAME_16),
                    box_style(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)) != IDYES)
        return;
    file_delete(path);
    if (w.screen == Screen::benchmark) show_history_page(w);
}
