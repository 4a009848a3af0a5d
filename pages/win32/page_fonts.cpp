// The page fonts (Segoe UI 10 pt regular and semibold, 9 pt, 15 pt and 16 pt
// semibold; Consolas 11 pt) created at the view's DPI, and text measuring
// with the same fonts and the same DrawText flags the painter uses, so that
// the layout's heights match what is drawn.
#include "pages/win32/page_fonts.h"

#include "i18n/wide.h"
#include "pages/win32/dpi.h"

namespace {

struct FontSpec {
    const wchar_t* face;
    int points;
    int weight;
};

constexpr FontSpec FONT_SPECS[PAGE_FONT_COUNT] = {
    {L"Segoe UI", 10, FW_NORMAL},    // interface_text
    {L"Segoe UI", 10, FW_SEMIBOLD},  // semibold
    {L"Segoe UI", 9, FW_NORMAL},     // small
    {L"Segoe UI", 15, FW_SEMIBOLD},  // title
    {L"Segoe UI", 16, FW_SEMIBOLD},  // figure
    {L"Consolas", 11, FW_NORMAL},    // mono
};

const wchar_t* wide(std::u16string_view text) {
    return as_wide(text.data());
}

int length_of(std::u16string_view text) {
    return static_cast<int>(text.size());
}

}  // namespace

void create_page_fonts(PageFonts& fonts, int dpi) {
    for (int i = 0; i < PAGE_FONT_COUNT; ++i) {
        const FontSpec& spec = FONT_SPECS[i];
        DWORD pitch = spec.face[0] == L'C' ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_SWISS;
        fonts.font[i].reset(CreateFontW(font_height(spec.points, dpi), 0, 0, 0, spec.weight, FALSE, FALSE,
                                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                        CLEARTYPE_QUALITY, pitch, spec.face));
    }
    fonts.dpi = dpi;
}

HFONT page_font(const PageFonts& fonts, PageFont font) {
    HFONT handle = fonts.font[static_cast<int>(font)].get();
    return handle != nullptr ? handle : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int GdiMeasure::text_width(PageFont font, std::u16string_view text) {
    if (text.empty()) return 0;
    SelectHolder select(dc_, page_font(fonts_, font));
    SIZE size{};
    if (!GetTextExtentPoint32W(dc_, wide(text), length_of(text), &size)) return 0;
    return size.cx;
}

int GdiMeasure::wrapped_height(PageFont font, std::u16string_view text, int width) {
    if (text.empty()) return line_height(font);
    SelectHolder select(dc_, page_font(fonts_, font));
    RECT rect{0, 0, width > 0 ? width : 1, 0};
    int height = DrawTextW(dc_, wide(text), length_of(text), &rect, WRAPPED_TEXT | DT_CALCRECT);
    return height > 0 ? height : line_height(font);
}

int GdiMeasure::line_height(PageFont font) {
    int& cached = line_heights_[static_cast<int>(font)];
    if (cached == 0) {
        SelectHolder select(dc_, page_font(fonts_, font));
        TEXTMETRICW metrics{};
        cached = GetTextMetricsW(dc_, &metrics) ? static_cast<int>(metrics.tmHeight) : 16;
    }
    return cached;
}
