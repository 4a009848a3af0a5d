// Dialog fitting: buttons widen along their row, static texts lengthen down
// the dialog, and the dialog grows to hold them with the margin of its
// leftmost control, never shrinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/dialog_fit.h"

namespace {

// Builds a control with its rectangle given as left, top, right, bottom. needed is the size the
// fit must reach, and it defaults to 0.
FitControl control(FitKind kind, int left, int top, int right, int bottom, int needed = 0) {
    FitControl c;
    c.rect = {left, top, right, bottom};
    c.kind = kind;
    c.needed = needed;
    return c;
}

std::string shown(const FitRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Holds the starting controls and client size, the expected rectangles in input order, and the
// expected fitted size.
struct FitCase {
    const char* name;
    std::vector<FitControl> controls;
    int width, height;
    std::vector<std::string> rects;
    int fitted_width, fitted_height;
};

TEST(DialogFit, WidensButtonsLengthensTextsAndGrowsTheDialog) {
    // In the wide-button case, the first button is 80 wide and needs 130, so it grows 50 and the
    // button beside it moves 50, from 100 to 150. The width becomes 230 plus the leftmost margin
    // of 10, which is 240. In the long-text case, the text needs 60 over its height of 16, so it
    // grows 44 and everything whose top lies below it moves down 44. The height becomes 134+10 and
    // the width 215+10.
    const FitCase cases[] = {
        {"texts that fit change nothing",
         {control(FitKind::push_button, 10, 100, 90, 120, 60),
          control(FitKind::left_static, 10, 10, 200, 30, 16)},
         220,
         140,
         {"10,100,90,120", "10,10,200,30"},
         220,
         140},
        {"a wide button pushes its row, not the row below",
         {control(FitKind::push_button, 10, 100, 90, 120, 130),
          control(FitKind::push_button, 100, 100, 180, 120, 50), control(FitKind::other, 100, 130, 180, 150)},
         200,
         160,
         {"10,100,140,120", "150,100,230,120", "100,130,180,150"},
         240,
         160},
        {"a long text pushes what is below it down",
         {control(FitKind::left_static, 10, 10, 200, 26, 60), control(FitKind::other, 10, 40, 200, 60),
          control(FitKind::push_button, 120, 70, 200, 90, 40), control(FitKind::other, 210, 0, 215, 20)},
         220,
         100,
         {"10,10,200,70", "10,84,200,104", "120,114,200,134", "210,0,215,20"},
         225,
         144},
        {"two texts, the lower one moved first by the upper",
         {control(FitKind::left_static, 8, 40, 100, 56, 30),
          control(FitKind::left_static, 8, 8, 100, 24, 40)},
         120,
         80,
         {"8,64,100,94", "8,8,100,48"},
         120,
         102},
        {"a dialog without controls keeps its size", {}, 50, 40, {}, 50, 40},
    };
    // The upper text in the two-text case grows 24 and pushes the lower one from 40 to 64. The
    // lower one then grows 14, to end at 94, giving a height of 94+8=102. The first case keeps 220
    // because 200+10 is smaller.
    for (const FitCase& c : cases) {
        const FitResult fitted = fit_dialog(c.controls, c.width, c.height);
        std::vector<std::string> rects;
        for (const FitRect& r : fitted.rects) rects.push_back(shown(r));
        EXPECT_EQ(rects, c.rects) << c.name;
        EXPECT_EQ(fitted.client_width, c.fitted_width) << c.name;
        EXPECT_EQ(fitted.client_height, c.fitted_height) << c.name;
    }
}

TEST(DialogFit, ConsidersAtMost63Controls) {
    std::vector<FitControl> controls;
    // 64 controls stacked 20 apart. Only the last one is given a large need.
    for (int i = 0; i < 64; ++i) controls.push_back(control(FitKind::other, 8, 8 + 20 * i, 40, 24 + 20 * i));
    controls[63].kind = FitKind::push_button;
    controls[63].needed = 500;
    const FitResult fitted = fit_dialog(controls, 100, 100);
    // The 64th control is ignored. Its need is not applied, its rectangle comes back unchanged,
    // and its bottom does not count toward the size.
    EXPECT_EQ(shown(fitted.rects[63]), "8,1268,40,1284") << "the 64th control is left alone";
    EXPECT_EQ(fitted.client_width, 100);
    // The height is the 63rd control's bottom, 24+20*62=1264, plus the margin of 8, which is 1272.
    EXPECT_EQ(fitted.client_height, 8 + 20 * 62 + 16 + 8);
}

}  // namespace
