// The window layer's view of the UTF-16 tables. On Windows wchar_t is a
// 16-bit UTF-16 unit with the same size and alignment as char16_t, so a
// char16_t text can be handed to the W functions as it is.
#pragma once

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t) && alignof(wchar_t) == alignof(char16_t),
              "wchar_t is UTF-16 on Windows");

inline const wchar_t* as_wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline wchar_t* as_wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}
inline const char16_t* as_utf16(const wchar_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}
inline char16_t* as_utf16(wchar_t* text) {
    return reinterpret_cast<char16_t*>(text);
}
#endif
