// Dialog fitting: a shared dialog grows to fit its texts once they are set
// (translations run longer than the English the layout was drawn for).
// Geometry only; the window layer measures the texts and moves the controls.
#pragma once
#include <vector>

constexpr int FIT_CONTROLS_MAX = 63;  // controls considered; the rest stay where they are
constexpr int FIT_DEFAULT_MARGIN = 8;

struct FitRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class FitKind {
    other,
    push_button,  // widens to its one-line text
    left_static,  // a left-aligned static text: grows down to its wrapped text
};

struct FitControl {
    FitRect rect;  // in the dialog's client area, in pixels
    FitKind kind = FitKind::other;
    // A push button's width for its text (text + twice the edge + 12), or a
    // left-aligned static's height for its text wrapped at its width.
    int needed = 0;
};

struct FitResult {
    std::vector<FitRect> rects;  // one per control, in order
    int client_width = 0;
    int client_height = 0;
};

// 1. Each push button narrower than its text widens, and the controls to
//    its right on the same row (overlapping it vertically) move right by as
//    much.
// 2. Each left-aligned static shorter than its text grows down, and the
//    controls below it (starting at or below its old bottom) move down by as
//    much; statics are taken from the top.
// 3. The client area grows (never shrinks) to hold every control with the
//    margin of the leftmost control (8 when there is none) on the right and
//    at the bottom.
FitResult fit_dialog(const std::vector<FitControl>& controls, int client_width, int client_height);
