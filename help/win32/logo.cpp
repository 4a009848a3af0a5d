// The logo from the program's resources: checked against its own header,
// copied into a top-down 32-bit section and drawn with AlphaBlend (per-pixel
// alpha, half-tone stretching). In a mirrored dialog the bitmap keeps its
// orientation.
#include "help/win32/logo.h"

#include <cstdint>
#include <cstring>

#include "platform/win32/handles.h"

namespace {

constexpr std::uint32_t LOGO_SIDE_MAX = 4096;

struct LogoPixels {
    int width = 0, height = 0;
    const unsigned char* pixels = nullptr;
};

std::uint32_t little_endian(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool read_logo(LogoPixels& logo) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(LOGO_RESOURCE), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* data = loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    const DWORD size = SizeofResource(nullptr, found);
    if (data == nullptr || size < 8) return false;
    const std::uint32_t width = little_endian(data), height = little_endian(data + 4);
    if (width == 0 || height == 0 || width > LOGO_SIDE_MAX || height > LOGO_SIDE_MAX) return false;
    if (size - 8 < static_cast<std::uint64_t>(width) * height * 4) return false;
    logo = {static_cast<int>(width), static_cast<int>(height), data + 8};
    return true;
}

}  // namespace

void draw_logo(HDC dc, const RECT& area) {
    LogoPixels logo;
    if (!read_logo(logo)) return;
    const int area_width = area.right - area.left, area_height = area.bottom - area.top;
    if (area_width <= 0 || area_height <= 0) return;
    int height = area_height;
    int width = MulDiv(logo.width, height, logo.height);
    if (width > area_width) {
        width = area_width;
        height = MulDiv(logo.height, width, logo.width);
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = logo.width;
    info.bmiHeader.biHeight = -logo.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHolder bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) return;
    std::memcpy(bits, logo.pixels, static_cast<std::size_t>(logo.width) * logo.height * 4);
    MemoryDc source(dc);
    if (source.get() == nullptr) return;
    SelectHolder selected(source.get(), bitmap.get());
    const DWORD layout = GetLayout(dc);
    if (layout != GDI_ERROR && (layout & LAYOUT_RTL))
        SetLayout(dc, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, area.left, area.top + (area_height - height) / 2, width, height, source.get(), 0, 0,
               logo.width, logo.height, blend);
    if (layout != GDI_ERROR) SetLayout(dc, layout);
}
