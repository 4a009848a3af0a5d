// Win32 clocks, random source, processor count, the window message sink,
// and the user and local clock for stamps.
#include <windows.h>
#include <bcrypt.h>  // after windows.h, whose types it uses

#include <string>

#include "platform/platform.h"
#include "platform/user.h"

double clock_seconds() {
    static const double ticks_per_second = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticks_per_second;
}

std::int64_t wall_clock_utc() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    // FILETIME counts 100 ns from 1601; 11,644,473,600 s separate it from 1970.
    return static_cast<std::int64_t>(t.QuadPart / 10000000ull) - 11644473600ll;
}

bool crypto_random(void* buf, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(buf);
    while (bytes > 0) {
        ULONG chunk = bytes > 0x10000000u ? 0x10000000u : static_cast<ULONG>(bytes);
        if (BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
        out += chunk;
        bytes -= chunk;
    }
    return true;
}

int logical_processor_count() {
    DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return count < 1 ? 1 : static_cast<int>(count);
}

bool post_message(const MessageSink& sink, unsigned message, std::uintptr_t word, std::intptr_t value) {
    if (sink.window != nullptr)
        return PostMessageW(static_cast<HWND>(sink.window), message, static_cast<WPARAM>(word),
                            static_cast<LPARAM>(value)) != 0;
    if (sink.callback == nullptr) return false;
    sink.callback(sink.context, message, word, value);
    return true;
}

// ---- The user and the local clock -------------------------------------------------
namespace {

// A value of 128 characters or more does not fit the buffer and counts as
// empty; lone surrogates become U+FFFD in the UTF-8 form.
std::string short_variable(const wchar_t* name) {
    wchar_t buffer[128];
    DWORD length = GetEnvironmentVariableW(name, buffer, 128);
    if (length == 0 || length >= 128) return {};
    int count =
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), utf8.data(), count, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string user_domain() {
    return short_variable(L"USERDOMAIN");
}

std::string user_login() {
    return short_variable(L"USERNAME");
}

std::string computer_name() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length) || length == 0) return {};
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(length), utf8.data(), count, nullptr, nullptr);
    return utf8;
}

bool local_date_time_now(LocalDateTime& now) {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    now = LocalDateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
    return true;
}
