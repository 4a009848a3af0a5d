// The result page view: the child window of class "QuorvelRichView" that
// draws a ResultPage, scrolls it, switches its base tabs and copies its
// numbers. It registers itself as the page's host, so ResultPage::show
// reaches it.
#pragma once
#include <windows.h>

#include "pages/page_model.h"

constexpr wchar_t RICH_VIEW_CLASS[] = L"QuorvelRichView";
// The timer that ends "Copied".
constexpr UINT_PTR RICH_VIEW_COPIED_TIMER = 1;

// Creates the view (hidden until a page is shown) as a child of parent.
// plain_box, when not null, is the main window's plain result box: show puts
// the page's plain text there and hides it while the page shows.
HWND rich_view_create(HWND parent, int control_id, ResultPage& page, HWND plain_box);

// Draws at a fixed DPI whatever the monitor's (0 follows the window again).
void rich_view_force_dpi(HWND view, int dpi);
int rich_view_dpi(HWND view);

// Lays the page out again and repaints (for a page changed without show).
void rich_view_refresh(HWND view);
