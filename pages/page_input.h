// What the keyboard and the mouse do to a laid-out page: scrolling, the base
// tabs, the hover state and the Copy buttons. Each function changes the page
// and says what the view must do next; the view only translates messages.
#pragma once
#include <string>

#include "pages/page_model.h"

// What the view must do after an input.
enum class PageUpdate {
    none,     // nothing changed
    repaint,  // the look changed
    scroll,   // the scroll position changed: update the scroll bar and repaint
    layout,   // the base tab changed: lay out again and repaint
};

enum class PageKey { up, down, page_up, page_down, home, end, left, right };
// Up/Down scroll by 40, Page Up/Down by the view height - 40, Home/End to the
// ends; Left/Right select the previous/next tab (wrapping) on a page with tabs.
PageUpdate page_key(ResultPage& page, PageKey key, int view_height, int dpi);

// The mouse wheel: 60 pixels per notch of 120, up for a positive delta.
PageUpdate page_wheel(ResultPage& page, int wheel_delta, int view_height, int dpi);

enum class ScrollCommand { line_up, line_down, page_up, page_down, thumb, top, bottom };
// The scroll bar: a line is 40, a page the view height - 40; thumb moves to position.
PageUpdate page_scroll_command(ResultPage& page, ScrollCommand command, int position, int view_height,
                               int dpi);

// Sets the scroll position, clamped to 0 .. page height - view height.
PageUpdate page_scroll_to(ResultPage& page, int position, int view_height);

// What lies under a point of the view (x, y in view pixels): HOVER_TAB + tab,
// HOVER_COPY + item, or HOVER_NONE.
int page_hit_test(const ResultPage& page, int x, int y);

// The mouse moved to (x, y); HOVER_NONE when it left the view.
PageUpdate page_hover(ResultPage& page, int hover);

// Selects a base tab; "Copied" and a copy failure are forgotten.
PageUpdate page_select_tab(ResultPage& page, int tab);

// A click at (x, y): selects a tab, or returns in copy_item the item whose
// digits the view must put on the clipboard (-1 when none).
struct PageClick {
    PageUpdate update = PageUpdate::none;
    int copy_item = -1;
};
PageClick page_click(ResultPage& page, int x, int y);

// The bare digits of a NumberCard in the current base as UTF-16, or an empty
// text when the card shows none.
std::u16string copy_text(const ResultPage& page, int item);

// After the view tried to copy item's digits: "Copied" when the clipboard
// took them, the failure text on the button when it did not.
PageUpdate page_copy_done(ResultPage& page, int item, bool copied);
// The 1.5-second "Copied" time is over.
PageUpdate page_copy_expired(ResultPage& page);
constexpr int COPIED_MS = 1500;
