// DPI helpers. The per-monitor calls of Windows 10 are looked up at run time:
// where they are missing or refuse (wine 8 answers errors 87 and 5, and a
// process whose manifest already set the awareness gets error 5 too), the
// program carries on with the system DPI.
#include "app/win32/dpi.h"

#include "support/log.h"

namespace {

template <typename Function>
Function user32_function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

using SetAwarenessContext = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();

constexpr int DEFAULT_DPI = 96;
// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
const HANDLE PER_MONITOR_AWARE_V2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));

int screen_dpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return DEFAULT_DPI;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : DEFAULT_DPI;
}

}  // namespace

void request_per_monitor_dpi_awareness() {
    static const auto set_context = user32_function<SetAwarenessContext>("SetProcessDpiAwarenessContext");
    if (set_context == nullptr) {
        log("dpi: per-monitor awareness is not offered by this system");
        return;
    }
    if (!set_context(PER_MONITOR_AWARE_V2)) {
        const unsigned long error = GetLastError();
        // 5 (access denied) also means the manifest set it already.
        log("dpi: per-monitor awareness request answered %lu; continuing", error);
    }
}

int window_dpi(HWND window) {
    static const auto for_window = user32_function<GetDpiForWindowFn>("GetDpiForWindow");
    if (for_window != nullptr && window != nullptr) {
        const UINT dpi = for_window(window);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return system_dpi();
}

int system_dpi() {
    static const auto for_system = user32_function<GetDpiForSystemFn>("GetDpiForSystem");
    if (for_system != nullptr) {
        const UINT dpi = for_system();
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return screen_dpi();
}
