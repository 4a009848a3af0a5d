// Dialog fitting as rectangle arithmetic: widen buttons along their rows,
// lengthen static texts down the dialog, then grow the client area.
#include "help/dialog_fit.h"

#include <algorithm>

namespace {

// Strict comparisons: rectangles that only touch, one's bottom at the other's top, are not on the
// same row.
bool overlaps_vertically(const FitRect& a, const FitRect& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

// Buttons are taken in index order from their present rects. Only controls starting at or right of
// the old right edge and on the row move: a button 10..60 needing 70 grows by 20 and a control at
// left 64 moves to 84.
void widen_buttons(const std::vector<FitControl>& controls, std::vector<FitRect>& rects, int count) {
    for (int i = 0; i < count; ++i) {
        if (controls[i].kind != FitKind::push_button) continue;
        const int grow = controls[i].needed - (rects[i].right - rects[i].left);
        if (grow <= 0) continue;
        const FitRect before = rects[i];
        rects[i].right += grow;
        for (int j = 0; j < count; ++j) {
            if (j == i || rects[j].left < before.right || !overlaps_vertically(rects[j], before)) continue;
            rects[j].left += grow;
            rects[j].right += grow;
        }
    }
}

void lengthen_statics(const std::vector<FitControl>& controls, std::vector<FitRect>& rects, int count) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (controls[i].kind == FitKind::left_static) order.push_back(i);
    // Stable sort keeps index order for statics starting level; going top down lets an upper
    // static push lower ones before they grow.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rects[a].top < rects[b].top; });
    for (int i : order) {
        const int grow = controls[i].needed - (rects[i].bottom - rects[i].top);
        if (grow <= 0) continue;
        const int old_bottom = rects[i].bottom;
        rects[i].bottom += grow;
        for (int j = 0; j < count; ++j) {
            // Every control starting at or below the old bottom moves, whatever its column: a
            // static 20..36 needing 50 grows by 34, moving a control at top 40 to 74.
            if (j == i || rects[j].top < old_bottom) continue;
            rects[j].top += grow;
            rects[j].bottom += grow;
        }
    }
}

}  // namespace

FitResult fit_dialog(const std::vector<FitControl>& controls, int client_width, int client_height) {
    FitResult result;
    for (const FitControl& c : controls) result.rects.push_back(c.rect);
    // Controls past the cap keep their rects and count neither for moving nor for the client
    // extent.
    const int count = std::min<int>(static_cast<int>(controls.size()), FIT_CONTROLS_MAX);
    widen_buttons(controls, result.rects, count);
    lengthen_statics(controls, result.rects, count);

    int margin = FIT_DEFAULT_MARGIN, right = 0, bottom = 0;
    if (count > 0) {
        margin = result.rects[0].left;
        for (int i = 0; i < count; ++i) {
            margin = std::min(margin, result.rects[i].left);
            right = std::max(right, result.rects[i].right);
            bottom = std::max(bottom, result.rects[i].bottom);
        }
        margin = std::max(margin, 0);
    }
    result.client_width = std::max(client_width, count > 0 ? right + margin : 0);
    result.client_height = std::max(client_height, count > 0 ? bottom + margin : 0);
    return result;
}
