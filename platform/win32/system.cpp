// Win32 clocks, random source, processor count and the window message sink.
#include <windows.h>
#include <bcrypt.h>

#include "platform/platform.h"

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
