// How page items look: the tone colours, the fixed page colours, the Copy
// button's state, the check chip's tone, and the texts the view derives from
// an item (the number card's detail line, the bar table's headings).
#pragma once
#include <array>
#include <string>

#include "pages/page_model.h"

struct Rgb {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
};

struct ToneColours {
    Rgb fill;
    Rgb border;
    Rgb text;
};
// A tone outside 0..5 reads as tone 0.
const ToneColours& tone_colours(int tone);

namespace page_colour {
constexpr Rgb background{246, 248, 250};
constexpr Rgb white{255, 255, 255};
constexpr Rgb border{214, 220, 228};
constexpr Rgb near_black{27, 27, 27};
constexpr Rgb grey{98, 104, 112};
constexpr Rgb accent{0, 103, 192};
constexpr Rgb header_band{240, 243, 247};
constexpr Rgb highlight_row{229, 240, 251};
constexpr Rgb bar_track{232, 236, 241};
constexpr Rgb bar_fastest{22, 110, 52};
constexpr Rgb tab_hover{234, 239, 245};
}  // namespace page_colour

struct ButtonStyle {
    Rgb fill;
    Rgb border;
    Rgb text;
    const char16_t* label;
};
// The Copy button of item i: "Copy", "Copied" after copying, or the failure
// text when the clipboard could not be used; lighter or darker when hovered.
ButtonStyle copy_button_style(const ResultPage& page, int i);
// The text the Copy button shows when copying failed.
const char16_t* copy_failed_text();

// The tone of a bar row's check chip: good for the passed word, bad for the
// failed word (English or the current language), info otherwise.
int check_tone(const char16_t* check);

// The grey line after a number card's label: its text, the bit length and
// the digit count in the current base; only the text when the card shows no digits.
std::u16string number_card_detail(const ResultPage& page, const PageItem& item);

// The five bar-table headings: the label split at "|" (each part cut at 63
// characters), or the default headings when the label is empty.
std::array<std::u16string, 5> bar_headings(const PageItem& item);

// Text colours of the plain text items.
Rgb item_text_colour(const PageItem& item);
