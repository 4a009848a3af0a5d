// Keyboard and mouse on the result page. Scroll steps are lengths at 96 DPI
// scaled like the rest of the page: 40 per line or arrow key, the view height
// - 40 per page, 60 per wheel notch. A tab change or a new copy clears the
// "Copied" marker at once, so a button never claims a copy of digits in a
// base the page no longer shows.
#include "pages/page_input.h"

#include <algorithm>

#include "pages/page_geometry.h"
#include "pages/page_layout.h"

namespace {

int page_step(int view_height, int dpi) {
    return std::max(1, view_height - scale_px(40, dpi));
}

PageUpdate scroll_by(ResultPage& page, int delta, int view_height) {
    return page_scroll_to(page, page.scroll + delta, view_height);
}

}  // namespace

PageUpdate page_scroll_to(ResultPage& page, int position, int view_height) {
    int clamped = std::clamp(position, 0, page_max_scroll(page, view_height));
    if (clamped == page.scroll) return PageUpdate::none;
    page.scroll = clamped;
    return PageUpdate::scroll;
}

PageUpdate page_key(ResultPage& page, PageKey key, int view_height, int dpi) {
    int line = scale_px(40, dpi);
    switch (key) {
        case PageKey::up:
            return scroll_by(page, -line, view_height);
        case PageKey::down:
            return scroll_by(page, line, view_height);
        case PageKey::page_up:
            return scroll_by(page, -page_step(view_height, dpi), view_height);
        case PageKey::page_down:
            return scroll_by(page, page_step(view_height, dpi), view_height);
        case PageKey::home:
            return page_scroll_to(page, 0, view_height);
        case PageKey::end:
            return page_scroll_to(page, page_max_scroll(page, view_height), view_height);
        case PageKey::left:
        case PageKey::right: {
            if (!page_has_tabs(page)) return PageUpdate::none;
            int step = key == PageKey::right ? 1 : BASE_TABS - 1;
            return page_select_tab(page, (page.base_tab + step) % BASE_TABS);
        }
    }
    return PageUpdate::none;
}

PageUpdate page_wheel(ResultPage& page, int wheel_delta, int view_height, int dpi) {
    return scroll_by(page, -wheel_delta * scale_px(60, dpi) / 120, view_height);
}

PageUpdate page_scroll_command(ResultPage& page, ScrollCommand command, int position, int view_height,
                               int dpi) {
    int line = scale_px(40, dpi);
    switch (command) {
        case ScrollCommand::line_up:
            return scroll_by(page, -line, view_height);
        case ScrollCommand::line_down:
            return scroll_by(page, line, view_height);
        case ScrollCommand::page_up:
            return scroll_by(page, -page_step(view_height, dpi), view_height);
        case ScrollCommand::page_down:
            return scroll_by(page, page_step(view_height, dpi), view_height);
        case ScrollCommand::thumb:
            return page_scroll_to(page, position, view_height);
        case ScrollCommand::top:
            return page_scroll_to(page, 0, view_height);
        case ScrollCommand::bottom:
            return page_scroll_to(page, page_max_scroll(page, view_height), view_height);
    }
    return PageUpdate::none;
}

int page_hit_test(const ResultPage& page, int x, int y) {
    int page_y = y + page.scroll;
    if (page_has_tabs(page))
        for (int t = 0; t < BASE_TABS; ++t)
            if (point_in(page.tab_rects[t], x, page_y)) return HOVER_TAB + t;
    for (int i = 0; i < page.item_count; ++i) {
        const PageItem& item = page.items[i];
        if (item.kind == PageKind::number_card && point_in(item.rect2, x, page_y)) return HOVER_COPY + i;
    }
    return HOVER_NONE;
}

PageUpdate page_hover(ResultPage& page, int hover) {
    if (hover == page.hover) return PageUpdate::none;
    page.hover = hover;
    return PageUpdate::repaint;
}

PageUpdate page_select_tab(ResultPage& page, int tab) {
    if (tab < 0 || tab >= BASE_TABS || tab == page.base_tab) return PageUpdate::none;
    page.base_tab = tab;
    page.copied = -1;
    page.copy_failed = -1;
    return PageUpdate::layout;
}

PageClick page_click(ResultPage& page, int x, int y) {
    int hit = page_hit_test(page, x, y);
    if (hit >= HOVER_COPY) {
        int item = hit - HOVER_COPY;
        return PageClick{PageUpdate::none, copy_text(page, item).empty() ? -1 : item};
    }
    if (hit >= HOVER_TAB) return PageClick{page_select_tab(page, hit - HOVER_TAB), -1};
    return PageClick{};
}

std::u16string copy_text(const ResultPage& page, int item) {
    if (item < 0 || item >= page.item_count || page.items[item].kind != PageKind::number_card) return {};
    const PanelDigits* digits = card_digits(page, page.items[item]);
    if (digits == nullptr) return {};
    return std::u16string(digits->digits.begin(), digits->digits.end());
}

PageUpdate page_copy_done(ResultPage& page, int item, bool copied) {
    page.copied = copied ? item : -1;
    page.copy_failed = copied ? -1 : item;
    return PageUpdate::repaint;
}

PageUpdate page_copy_expired(ResultPage& page) {
    if (page.copied < 0 && page.copy_failed < 0) return PageUpdate::none;
    page.copied = -1;
    page.copy_failed = -1;
    return PageUpdate::repaint;
}
