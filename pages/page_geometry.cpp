// Paint geometry of the laid-out items. Every length is the page design's
// length at 96 DPI scaled to the view's DPI; the view draws in page
// coordinates with its origin moved up by the scroll position.
//
// Bar tables: from the right edge R, the check column is 82 wide, threads 70
// and time 92; the name column starts at the content's left edge x0 and is
// `index` wide (236 when 0); the bar column runs from the name column to 12
// before the time column, at least 40 wide.
#include "pages/page_geometry.h"

#include <algorithm>

#include "pages/page_layout.h"

namespace {

PageRect span(int left, int right, const PageRect& row) {
    return PageRect{left, row.top, right, row.bottom};
}

}  // namespace

BarColumns bar_columns(const PageItem& item, int dpi) {
    BarColumns c;
    c.x0 = item.rect.left;
    c.right = item.rect.right;
    c.x1 = c.x0 + scale_px(item.index > 0 ? item.index : 236, dpi);
    c.x5 = c.right - scale_px(82, dpi);
    c.x4 = c.right - scale_px(82 + 70, dpi);
    c.x3 = c.right - scale_px(82 + 70 + 92, dpi);
    c.bar_width = std::max(scale_px(40, dpi), c.x3 - scale_px(12, dpi) - c.x1);
    return c;
}

BarRowParts bar_row_parts(const PageItem& item, int dpi) {
    auto s = [dpi](int length) { return scale_px(length, dpi); };
    const PageRect& row = item.rect;
    BarColumns c = bar_columns(item, dpi);
    BarRowParts parts;
    parts.name = span(c.x0 + s(8), c.x1 - s(8), row);
    if (item.bar > 0) {
        parts.track = PageRect{c.x1, row.top + s(9), c.x1 + c.bar_width, row.bottom - s(9)};
        double fraction = std::min(item.bar, 1.0);
        int filled = std::max(s(4), static_cast<int>(fraction * c.bar_width));
        parts.bar = PageRect{c.x1, parts.track.top, c.x1 + filled, parts.track.bottom};
    } else if (item.text[0] != 0) {
        parts.note_wraps = item.time[0] != 0;
        parts.note = parts.note_wraps ? PageRect{c.x1, row.top + s(7), c.x3 + s(20), row.bottom}
                                      : span(c.x1, c.x3 + s(80), row);
    }
    parts.time = span(c.x3, c.x4 - s(6), row);
    parts.threads = span(c.x4, c.x5 - s(8), row);
    if (item.check[0] != 0) {
        int middle = (row.top + row.bottom) / 2;
        parts.check = PageRect{c.x5 + s(6), middle - s(10), c.right - s(4), middle - s(10) + s(20)};
    }
    return parts;
}

BarHeaderParts bar_header_parts(const PageItem& item, int dpi) {
    BarColumns c = bar_columns(item, dpi);
    const PageRect& row = item.rect;
    BarHeaderParts parts;
    parts.column[0] = span(c.x0 + scale_px(8, dpi), c.x1, row);
    parts.column[1] = span(c.x1, c.x3, row);
    parts.column[2] = span(c.x3, c.x4 - scale_px(6, dpi), row);
    parts.column[3] = span(c.x4, c.x5 - scale_px(8, dpi), row);
    parts.column[4] = span(c.x5, c.right, row);
    return parts;
}

FieldParts field_parts(const PageItem& item, int dpi) {
    const PageRect& r = item.rect;
    return FieldParts{span(r.left, r.left + item.index - scale_px(10, dpi), r),
                      span(r.left + item.index, r.right, r)};
}

// As wide as the layout measured the label (the width less 28), whatever the rounding.
PageRect banner_text_rect(const PageItem& item, int dpi) {
    int left = scale_px(14, dpi);
    int right = scale_px(28, dpi) - left;
    int down = scale_px(8, dpi);
    const PageRect& r = item.rect;
    return PageRect{r.left + left, r.top + down, r.right - right, r.bottom - down};
}

// The two insets add up to the 22 the layout added to the text width, so the
// text never loses a pixel to rounding (11 at 144 DPI would be 17 + 17 > 33).
PageRect chip_text_rect(const PageItem& item, int dpi) {
    int padding = scale_px(22, dpi);
    int left = padding / 2;
    return PageRect{item.rect.left + left, item.rect.top, item.rect.right - (padding - left),
                    item.rect.bottom};
}

TileParts tile_parts(const PageItem& item, TextMeasure& measure, int dpi) {
    auto s = [dpi](int length) { return scale_px(length, dpi); };
    const PageRect& r = item.rect;
    int caption_top = r.top + s(9);
    return TileParts{PageRect{r.left + s(14), caption_top, r.right - s(14),
                              caption_top + measure.line_height(PageFont::small)},
                     PageRect{r.left + s(14), r.top + s(27), r.right - s(14), r.bottom}};
}

NumberCardParts number_card_parts(const PageItem& item, TextMeasure& measure, int dpi) {
    auto s = [dpi](int length) { return scale_px(length, dpi); };
    const PageRect& r = item.rect;
    NumberCardParts parts;
    parts.header = PageRect{r.left, r.top, r.right, r.top + s(34)};
    parts.header_line =
        PageRect{r.left, parts.header.bottom - std::max(1, s(1)), r.right, parts.header.bottom};
    parts.copy = item.rect2;
    int label_left = r.left + s(14);
    int label_right =
        std::min(label_left + measure.text_width(PageFont::semibold, item.label), parts.copy.left - s(10));
    parts.label = span(label_left, label_right, parts.header);
    parts.detail = span(label_right + s(10), parts.copy.left - s(10), parts.header);
    parts.digits_left = r.left + s(16);
    parts.digits_top = parts.header.bottom + s(10);
    parts.line_height = measure.line_height(PageFont::mono);
    return parts;
}

BaseTabParts base_tab_parts(const ResultPage& page, const PageItem& item, int dpi) {
    auto s = [dpi](int length) { return scale_px(length, dpi); };
    const PageRect& row = item.rect;
    const PageRect& tab = page.tab_rects[std::clamp(page.base_tab, 0, BASE_TABS - 1)];
    BaseTabParts parts;
    parts.row_line = PageRect{row.left, row.bottom - std::max(1, s(1)), row.right, row.bottom};
    parts.selected_box = PageRect{tab.left, tab.top, tab.right, tab.bottom + s(8)};
    parts.selected_bar = PageRect{tab.left + s(10), tab.bottom - s(2), tab.right - s(10), tab.bottom};
    parts.focus = PageRect{tab.left + s(4), tab.top + s(4), tab.right - s(4), tab.bottom - s(4)};
    parts.hint = PageRect{page.tab_rects[BASE_TABS - 1].right + s(12), row.top, row.right, row.bottom - s(6)};
    return parts;
}

int line_count(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string_view nth_line(std::string_view text, int n) {
    std::size_t start = 0;
    for (int k = 0; k < n; ++k) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int digit_line_top(const NumberCardParts& parts, int n) {
    return parts.digits_top + n * parts.line_height;
}

LineSpan visible_lines(int first_line_top, int line_height, int lines, int scroll, int view_height) {
    if (line_height <= 0 || lines <= 0) return {};
    int first = scroll > first_line_top ? std::min(lines, (scroll - first_line_top) / line_height) : 0;
    int below = scroll + view_height - first_line_top;
    int end = below <= 0 ? 0 : std::min(lines, (below + line_height - 1) / line_height);
    return LineSpan{first, std::max(0, end - first)};
}

bool rect_visible(const PageRect& rect, int scroll, int view_height) {
    return rect.bottom > scroll && rect.top < scroll + view_height;
}

bool point_in(const PageRect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}
