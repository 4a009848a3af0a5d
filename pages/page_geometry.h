// Where the parts of each laid-out item go: the columns of a bar table, the
// caption and figure of a tile, the header, Copy button and digit lines of a
// number card, the pieces of the tab row. All in page coordinates, from the
// rectangles the layout set, so the view only draws.
#pragma once
#include <string_view>

#include "pages/page_model.h"
#include "pages/text_measure.h"

// Bar table columns, from the content's left edge x0 to its right edge.
struct BarColumns {
    int x0 = 0;         // name column starts
    int x1 = 0;         // name column ends, bar column starts
    int bar_width = 0;  // bar column width (at least 40)
    int x3 = 0;         // time column starts
    int x4 = 0;         // threads column starts
    int x5 = 0;         // check column starts
    int right = 0;
};
BarColumns bar_columns(const PageItem& item, int dpi);

struct BarRowParts {
    PageRect name;
    PageRect track;  // empty when the row has no bar
    PageRect bar;    // the filled part of the track
    PageRect note;   // the text when there is no bar
    bool note_wraps = false;
    PageRect time;
    PageRect threads;
    PageRect check;  // the check chip; empty when there is no check text
};
BarRowParts bar_row_parts(const PageItem& item, int dpi);

// The five headings of a bar table: name, bar, time, threads, check.
constexpr int BAR_HEADINGS = 5;
struct BarHeaderParts {
    PageRect column[BAR_HEADINGS];
};
BarHeaderParts bar_header_parts(const PageItem& item, int dpi);

struct FieldParts {
    PageRect caption;
    PageRect value;
};
FieldParts field_parts(const PageItem& item, int dpi);

PageRect banner_text_rect(const PageItem& item, int dpi);
// A chip's text: the pill less 11 on each side.
PageRect chip_text_rect(const PageItem& item, int dpi);

struct TileParts {
    PageRect caption;
    PageRect figure;
};
TileParts tile_parts(const PageItem& item, TextMeasure& measure, int dpi);

struct NumberCardParts {
    PageRect header;       // the header band
    PageRect header_line;  // the line under it
    PageRect label;
    PageRect detail;
    PageRect copy;  // the Copy button
    int digits_left = 0;
    int digits_top = 0;  // top of the first digit line
    int line_height = 0;
};
NumberCardParts number_card_parts(const PageItem& item, TextMeasure& measure, int dpi);

struct BaseTabParts {
    PageRect row_line;      // the 1-pixel line under the whole row
    PageRect selected_box;  // the selected tab's box, reaching below the row (draw clipped to the tab)
    PageRect selected_bar;  // the blue bar at the selected tab's bottom
    PageRect focus;         // the focus rectangle inside the selected tab
    PageRect hint;          // the hint, right-aligned at its bottom
};
BaseTabParts base_tab_parts(const ResultPage& page, const PageItem& item, int dpi);

// Lines of a text laid out with line feeds.
int line_count(std::string_view text);
// Line n (from 0) of such a text, without its line feed; empty past the end.
std::string_view nth_line(std::string_view text, int n);
// The top of digit line n of a number card.
int digit_line_top(const NumberCardParts& parts, int n);

// The digit lines of a card that the view shows.
struct LineSpan {
    int first = 0;
    int count = 0;
};
LineSpan visible_lines(int first_line_top, int line_height, int lines, int scroll, int view_height);

// Whether any of the rectangle shows in the view.
bool rect_visible(const PageRect& rect, int scroll, int view_height);
bool point_in(const PageRect& rect, int x, int y);
