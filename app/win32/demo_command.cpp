// Help > Demo: the program's own executable (its full module path) started
// with the single argument -demo through the shell's "open" verb. The
// shell's own error box is turned off, so that a copy that cannot start is
// explained in the result area, with Windows' reason, and in the log.
#include "app/win32/demo_command.h"

#include <shellapi.h>

#include <string>

#include "app/win32/main_window.h"
#include "app/win32/screen_snapshot.h"
#include "i18n/text.h"
#include "i18n/text_format.h"
#include "i18n/wide.h"
#include "support/log.h"

namespace {

constexpr DWORD MODULE_PATH_MAX = 32768;  // the longest path Windows gives

// The program's own path; empty (with the last error set) when it cannot be read.
std::wstring own_path() {
    std::wstring path(MODULE_PATH_MAX, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MODULE_PATH_MAX);
    if (length == 0 || length >= MODULE_PATH_MAX) {
        if (length >= MODULE_PATH_MAX) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return std::wstring();
    }
    path.resize(length);
    return path;
}

// Windows' sentence for an error code; empty when it has none.
std::u16string windows_reason(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string reason = length > 0 ? std::u16string(as_utf16(buffer), length) : std::u16string();
    if (buffer != nullptr) LocalFree(buffer);
    // Without its line end and full stop: the sentence it goes into has its own.
    while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' ' ||
                               reason.back() == u'.'))
        reason.pop_back();
    return reason;
}

// Starts the copy; 0, or the Windows error that stopped it.
DWORD start_demo_copy(HWND owner) {
    const std::wstring path = own_path();
    if (path.empty()) return GetLastError() != 0 ? GetLastError() : ERROR_FILE_NOT_FOUND;
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.hwnd = owner;
    run.lpVerb = L"open";
    run.lpFile = path.c_str();
    run.lpParameters = L"-demo";
    run.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&run)) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_FILE_NOT_FOUND;
}

}  // namespace

void on_demo_command(MainWindow& w, const Command&) {
    const DWORD error = start_demo_copy(w.hwnd);
    if (error == 0) {
        log("demo: a demo copy was started");
        return;
    }
    log("demo: the demo copy could not be started (Windows error %lu)", static_cast<unsigned long>(error));
    const std::u16string reason = windows_reason(error);
    set_screen_text(
        w, w.screen,
        format_text(text(TEXT_DEMO_NOT_STARTED), {reason.c_str(), static_cast<unsigned long>(error)}));
}
