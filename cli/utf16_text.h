// Command-line arguments arrive as UTF-8 (or ASCII); the number reader takes UTF-16.
#pragma once
#include <string>

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::u16string utf8_to_utf16(const std::string& text);
