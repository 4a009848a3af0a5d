// Drawing a laid-out result page into a device context.
#pragma once
#include <windows.h>

#include "pages/page_layout.h"
#include "pages/page_model.h"
#include "pages/win32/page_fonts.h"

struct PaintContext {
    HDC dc;
    const ResultPage& page;
    const PageFonts& fonts;
    TextMeasure& measure;
    PageView view;
    bool focused;
};

// Draws the whole view (background, cards, then every visible item); the
// caller draws into an off-screen bitmap and copies it once.
void paint_page(const PaintContext& context);
