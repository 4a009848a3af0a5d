// window_probe: looks at a running Quorvel from outside, for the GUI tests
// under wine. Talks to the first top-level window of class "QuorvelWnd".
//   window_probe text ID     the text of the child control ID (UTF-8 on stdout)
//   window_probe paste ID TEXT  replaces the text of the edit box ID by TEXT through the clipboard,
//                            as the user's Ctrl+A, Ctrl+V would
//   window_probe rect ID     "x y width height" of the child control ID in the client area,
//                            then the client's "width height"
//   window_probe screen-rect ID  "x y width height" of the child control ID on the screen
//                            (for cutting it out of a screenshot)
//   window_probe visible ID  "visible" or "hidden": whether the control ID and every window
//                            above it are shown
//   window_probe enabled ID  "enabled" or "disabled": whether the control ID takes input
//   window_probe clipboard   the clipboard's Unicode text (UTF-8 on stdout)
//   window_probe set-clipboard TEXT  puts TEXT on the clipboard, for the user's Ctrl+V in a
//                            dialog (text that xdotool cannot type, such as Arabic)
//   window_probe placement   "maximised|minimised|normal LEFT TOP RIGHT BOTTOM": the window's
//                            state and its normal-position rectangle
//   window_probe close       posts WM_CLOSE to the window
//   window_probe message-box  the caption, then the message, of the message box the window
//                            shows (a visible dialog it owns)
//   window_probe message-box-button TEXT  "x y width height" on the screen of that box's button
//                            whose text, without its "&", is TEXT (for a click)
//   window_probe command ID  posts the menu command ID to the window
// Other top-level windows, by class ("#32770" is the dialog in front: shown
// and enabled, so the top one of a stack of modal dialogs):
//   window_probe count CLASS          how many windows of the class are shown
//   window_probe title CLASS          the caption of the first one shown (UTF-8)
//   window_probe layout CLASS         "rtl" when it is mirrored right to left, else "ltr"
//   window_probe window-rect CLASS    "x y width height" of it on the screen
//   window_probe child-text CLASS ID  the text of its control ID (UTF-8)
//   window_probe child-enabled CLASS ID  "enabled" or "disabled"
//   window_probe child-rect CLASS ID  "x y width height" of its control ID on the screen
//   window_probe list CLASS ID        the lines of its list box ID, one a line (UTF-8)
// Exit codes: 0 done, 1 no such window or control, 2 usage.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

void write_utf8(const wchar_t* text, int length) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

HWND main_window() {
    return FindWindowW(L"QuorvelWnd", nullptr);
}

bool text_length(HWND control, DWORD_PTR& length) {
    return SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) != 0;
}

// The text may change between asking its length and reading it (a result
// rebuilt as pairs arrive): read again until the length holds still, so a
// longer new text is never printed cut to the old length.
int print_control_text(int id) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    if (control == nullptr) return 1;
    for (int attempt = 0; attempt < 20; ++attempt) {
        DWORD_PTR length = 0;
        if (!text_length(control, length)) return 1;
        std::wstring text(length + 1, L'\0');
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                                 SMTO_ABORTIFHUNG, 5000, &got))
            return 1;
        DWORD_PTR after = 0;
        if (!text_length(control, after)) return 1;
        if (after == length && got == length) {
            write_utf8(text.c_str(), static_cast<int>(got));
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

bool put_on_clipboard(const wchar_t* text) {
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!taken) GlobalFree(memory);
    CloseClipboard();
    return taken;
}

int paste_into_control(int id, const wchar_t* text) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    if (control == nullptr || !put_on_clipboard(text)) return 1;
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(control, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &unused);
    return SendMessageTimeoutW(control, WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, 5000, &unused) ? 0 : 1;
}

int print_control_rect(int id) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    RECT r, client;
    if (control == nullptr || !GetWindowRect(control, &r) || !GetClientRect(window, &client)) return 1;
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top, client.right,
                client.bottom);
    return 0;
}

int print_control_screen_rect(int id) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    RECT r;
    if (control == nullptr || !GetWindowRect(control, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

int print_control_visible(int id) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    if (control == nullptr) return 1;
    std::printf("%s\n", IsWindowVisible(control) ? "visible" : "hidden");
    return 0;
}

int print_control_enabled(int id) {
    HWND window = main_window();
    HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
    if (control == nullptr) return 1;
    std::printf("%s\n", IsWindowEnabled(control) ? "enabled" : "disabled");
    return 0;
}

int print_clipboard() {
    if (!OpenClipboard(nullptr)) return 1;
    int code = 1;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr) {
        write_utf8(text, static_cast<int>(std::wcslen(text)));
        GlobalUnlock(data);
        code = 0;
    }
    CloseClipboard();
    return code;
}

int print_placement() {
    HWND window = main_window();
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    if (window == nullptr || !GetWindowPlacement(window, &p)) return 1;
    const char* state = p.showCmd == SW_SHOWMAXIMIZED   ? "maximised"
                        : p.showCmd == SW_SHOWMINIMIZED ? "minimised"
                                                        : "normal";
    std::printf("%s %ld %ld %ld %ld\n", state, p.rcNormalPosition.left, p.rcNormalPosition.top,
                p.rcNormalPosition.right, p.rcNormalPosition.bottom);
    return 0;
}

struct OwnedDialog {
    HWND owner;
    HWND found;
};

BOOL CALLBACK find_owned_dialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OwnedDialog*>(param);
    wchar_t class_name[16] = {};
    GetClassNameW(window, class_name, 16);
    if (std::wcscmp(class_name, L"#32770") != 0 || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) != search->owner)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The message is the longest static text of the box (its icon is a static too).
BOOL CALLBACK keep_longest_static(HWND control, LPARAM param) {
    auto* longest = reinterpret_cast<std::wstring*>(param);
    wchar_t class_name[16] = {};
    GetClassNameW(control, class_name, 16);
    if (_wcsicmp(class_name, L"Static") != 0) return TRUE;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    if (text.size() > longest->size()) *longest = text;
    return TRUE;
}

HWND message_box() {
    OwnedDialog search = {main_window(), nullptr};
    if (search.owner == nullptr) return nullptr;
    EnumWindows(find_owned_dialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int print_message_box() {
    HWND box = message_box();
    if (box == nullptr) return 1;
    wchar_t caption[256] = {};
    GetWindowTextW(box, caption, 256);
    std::wstring message;
    EnumChildWindows(box, keep_longest_static, reinterpret_cast<LPARAM>(&message));
    const std::wstring out = std::wstring(caption) + L"\n" + message + L"\n";
    write_utf8(out.c_str(), static_cast<int>(out.size()));
    return 0;
}

struct ButtonSearch {
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK find_button(HWND control, LPARAM param) {
    auto* search = reinterpret_cast<ButtonSearch*>(param);
    wchar_t text[64] = {};
    GetWindowTextW(control, text, 64);
    std::wstring plain;
    for (const wchar_t* c = text; *c != L'\0'; ++c)
        if (*c != L'&') plain += *c;
    if (plain != search->text) return TRUE;
    search->found = control;
    return FALSE;
}

int print_message_box_button(const wchar_t* text) {
    HWND box = message_box();
    if (box == nullptr) return 1;
    ButtonSearch search = {text, nullptr};
    EnumChildWindows(box, find_button, reinterpret_cast<LPARAM>(&search));
    RECT r;
    if (search.found == nullptr || !GetWindowRect(search.found, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

struct ClassSearch {
    const wchar_t* name;
    HWND found;
    int count;
};

BOOL CALLBACK find_shown_of_class(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ClassSearch*>(param);
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (std::wcscmp(class_name, search->name) != 0 || !IsWindowVisible(window)) return TRUE;
    // Of the dialogs, the one in front: a modal dialog disables its owner.
    if (std::wcscmp(search->name, L"#32770") == 0 && !IsWindowEnabled(window)) return TRUE;
    if (search->found == nullptr) search->found = window;
    ++search->count;
    return TRUE;
}

ClassSearch shown_of_class(const wchar_t* name) {
    ClassSearch search = {name, nullptr, 0};
    EnumWindows(find_shown_of_class, reinterpret_cast<LPARAM>(&search));
    return search;
}

// WM_GETTEXT itself: GetWindowText does not ask a control of another process.
int print_window_text(HWND window) {
    DWORD_PTR length = 0;
    if (window == nullptr || !text_length(window, length)) return 1;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &got))
        return 1;
    write_utf8(text.c_str(), static_cast<int>(got));
    return 0;
}

int print_screen_rect(HWND window) {
    RECT r;
    if (window == nullptr || !GetWindowRect(window, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

int print_list(HWND list) {
    if (list == nullptr) return 1;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR) return 1;
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        line += L"\n";
        write_utf8(line.c_str(), static_cast<int>(line.size()));
    }
    return 0;
}

int class_command(const wchar_t* what, const wchar_t* class_name, const wchar_t* id_text) {
    const ClassSearch search = shown_of_class(class_name);
    if (std::wcscmp(what, L"count") == 0) {
        std::printf("%d\n", search.count);
        return 0;
    }
    HWND window = search.found;
    if (window == nullptr) return 1;
    if (std::wcscmp(what, L"title") == 0) return print_window_text(window);
    if (std::wcscmp(what, L"layout") == 0) {
        std::printf("%s\n", (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? "rtl" : "ltr");
        return 0;
    }
    if (std::wcscmp(what, L"window-rect") == 0) return print_screen_rect(window);
    HWND control = id_text != nullptr ? GetDlgItem(window, _wtoi(id_text)) : nullptr;
    if (control == nullptr) return 1;
    if (std::wcscmp(what, L"child-text") == 0) return print_window_text(control);
    if (std::wcscmp(what, L"child-rect") == 0) return print_screen_rect(control);
    if (std::wcscmp(what, L"list") == 0) return print_list(control);
    if (std::wcscmp(what, L"child-enabled") == 0) {
        std::printf("%s\n", IsWindowEnabled(control) ? "enabled" : "disabled");
        return 0;
    }
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"text") == 0) return print_control_text(_wtoi(argv[2]));
    if (argc == 3 && std::wcscmp(argv[1], L"set-clipboard") == 0) return put_on_clipboard(argv[2]) ? 0 : 1;
    if (argc == 4 && std::wcscmp(argv[1], L"paste") == 0) return paste_into_control(_wtoi(argv[2]), argv[3]);
    if (argc == 3 && std::wcscmp(argv[1], L"rect") == 0) return print_control_rect(_wtoi(argv[2]));
    if (argc == 3 && std::wcscmp(argv[1], L"screen-rect") == 0)
        return print_control_screen_rect(_wtoi(argv[2]));
    if (argc == 3 && std::wcscmp(argv[1], L"visible") == 0) return print_control_visible(_wtoi(argv[2]));
    if (argc == 3 && std::wcscmp(argv[1], L"enabled") == 0) return print_control_enabled(_wtoi(argv[2]));
    if (argc == 2 && std::wcscmp(argv[1], L"clipboard") == 0) return print_clipboard();
    if (argc == 2 && std::wcscmp(argv[1], L"placement") == 0) return print_placement();
    if (argc == 2 && std::wcscmp(argv[1], L"message-box") == 0) return print_message_box();
    if (argc == 3 && std::wcscmp(argv[1], L"message-box-button") == 0)
        return print_message_box_button(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"command") == 0) {
        HWND window = main_window();
        return window != nullptr && PostMessageW(window, WM_COMMAND, MAKEWPARAM(_wtoi(argv[2]), 0), 0) ? 0
                                                                                                       : 1;
    }
    for (const wchar_t* what : {L"count", L"title", L"layout", L"window-rect"})
        if (argc == 3 && std::wcscmp(argv[1], what) == 0) return class_command(what, argv[2], nullptr);
    for (const wchar_t* what : {L"child-text", L"child-enabled", L"child-rect", L"list"})
        if (argc == 4 && std::wcscmp(argv[1], what) == 0) return class_command(what, argv[2], argv[3]);
    if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) {
        HWND window = main_window();
        return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    std::fprintf(
        stderr,
        "usage: window_probe text ID | paste ID TEXT | rect ID | screen-rect ID | visible ID | enabled ID | "
        "clipboard | set-clipboard TEXT | placement | close | message-box | message-box-button TEXT | "
        "command ID | "
        "count|title|layout|window-rect "
        "CLASS | child-text|child-enabled|child-rect|list CLASS ID\n");
    return 2;
}
