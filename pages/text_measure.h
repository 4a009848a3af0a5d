// How the page layout measures text: through this interface, so that the
// layout rules are portable. On Windows the view measures with GDI and the
// page fonts at the window's DPI; tests use FixedMeasure, where every
// character of a font has the same width.
#pragma once
#include <string_view>

// The page fonts.
enum class PageFont : int {
    interface_text = 0,  // Segoe UI 10 pt: chips, captions, tabs not selected
    semibold = 1,        // Segoe UI 10 pt semibold: headings, banners, card titles, tabs
    small = 2,           // Segoe UI 9 pt: subtitles, notes, tile captions, bar tables
    title = 3,           // Segoe UI 15 pt semibold
    figure = 4,          // Segoe UI 16 pt semibold: tile figures
    mono = 5,            // Consolas 11 pt: digits and monospace text
};
constexpr int PAGE_FONT_COUNT = 6;

class TextMeasure {
public:
    // Width in pixels of the text on one line.
    virtual int text_width(PageFont font, std::u16string_view text) = 0;
    // Height in pixels of the text word-wrapped at width (words longer than
    // the width are broken); an empty text is one line high.
    virtual int wrapped_height(PageFont font, std::u16string_view text, int width) = 0;
    virtual int line_height(PageFont font) = 0;

protected:
    ~TextMeasure() = default;
};

// Every character of a font has the same width (scaled with the DPI). Lines
// break at spaces and line feeds; a word wider than the line is broken
// between characters.
class FixedMeasure final : public TextMeasure {
public:
    explicit FixedMeasure(int dpi = 96) : dpi_(dpi) {}

    int text_width(PageFont font, std::u16string_view text) override;
    int wrapped_height(PageFont font, std::u16string_view text, int width) override;
    int line_height(PageFont font) override;

    int char_width(PageFont font) const;
    // Lines of text wrapped at width.
    int wrapped_lines(PageFont font, std::u16string_view text, int width) const;

private:
    int dpi_;
};
