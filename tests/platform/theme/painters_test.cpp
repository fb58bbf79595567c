#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_printer.h"
#include "memory_dc.h"
#include "theme/theme.h"

namespace plat::theme {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;
using testing_gdi::rect_text;
using testing_gdi::same_rect;

using namespace testing_gdi::palette;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

struct ButtonCase {
    const char* name;
    PushState state;
    bool is_default;
    // Colors at (0,0), (1,1), (2,2), the far corner (w-1,h-1) and one in (w-2,h-2).
    COLORREF p0, p1, p2, far0, far1;
    RECT content;
};

class ButtonFaceTest : public GdiTest, public ::testing::WithParamInterface<ButtonCase> {};

// A 40 x 20 button at (0, 0).
TEST_P(ButtonFaceTest, BevelsAndContentFollowTheState) {
    const ButtonCase& c = GetParam();
    MemoryDc m(40, 20, kBlue);
    RECT content = paint_button_face(m.dc, RECT{0, 0, 40, 20}, c.state, c.is_default);
    EXPECT_EQ(m.at(0, 0), c.p0);
    EXPECT_EQ(m.at(1, 1), c.p1);
    EXPECT_EQ(m.at(2, 2), c.p2);
    EXPECT_EQ(m.at(39, 19), c.far0);
    EXPECT_EQ(m.at(38, 18), c.far1);
    EXPECT_EQ(m.at(20, 10), kFace);
    EXPECT_EQ(m.count(kBlue, RECT{0, 0, 40, 20}), 0);  // the whole rectangle is painted
    EXPECT_TRUE(same_rect(content, c.content)) << rect_text(content);
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonFaceTest,
    ::testing::Values(
        ButtonCase{"Normal", PushState::Normal, false, kWhite, kLight, kFace, kDark, kShadow, {2, 2, 38, 18}},
        ButtonCase{"Hot", PushState::Hot, false, kWhite, kLight, kFace, kDark, kShadow, {2, 2, 38, 18}},
        ButtonCase{"Disabled", PushState::Disabled, false, kWhite, kLight, kFace, kDark, kShadow, {2, 2, 38, 18}},
        ButtonCase{"Pressed", PushState::Pressed, false, kShadow, kFace, kFace, kShadow, kFace, {3, 3, 39, 19}},
        ButtonCase{"Default", PushState::Normal, true, kDark, kWhite, kLight, kDark, kDark, {3, 3, 37, 17}},
        ButtonCase{"DefaultPressed", PushState::Pressed, true, kDark, kShadow, kFace, kDark, kShadow, {4, 4, 38, 18}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The pixels of a painted part, for comparing two looks.
plat::PixelVector paint_arrow(Arrow arrow, PushState state) {
    MemoryDc m(17, 17, kBlue);
    paint_arrow_button(m.dc, RECT{0, 0, 17, 17}, arrow, state);
    return m.surface.pixels;
}

struct ArrowCase {
    const char* name;
    Arrow arrow;
    POINT tip;   // a pixel of the glyph's point
    POINT base;  // a pixel at an end of the glyph's base
    POINT off;   // a pixel beside the point that stays face colored
};

class ArrowTest : public GdiTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, GlyphPointsTheRightWay) {
    const ArrowCase& c = GetParam();
    MemoryDc m(17, 17, kBlue);
    paint_arrow_button(m.dc, RECT{0, 0, 17, 17}, c.arrow, PushState::Normal);
    EXPECT_EQ(m.at(c.tip.x, c.tip.y), kBlack);
    EXPECT_EQ(m.at(c.base.x, c.base.y), kBlack);
    EXPECT_EQ(m.at(c.off.x, c.off.y), kFace);
    EXPECT_EQ(m.count(kBlack, RECT{0, 0, 17, 17}), 16);  // rows of 7, 5, 3 and 1
    EXPECT_EQ(m.at(0, 0), kLight);
    EXPECT_EQ(m.at(16, 16), kDark);
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowTest,
                         ::testing::Values(ArrowCase{"Up", Arrow::Up, {8, 7}, {5, 10}, {7, 7}},
                                           ArrowCase{"Down", Arrow::Down, {8, 9}, {5, 6}, {7, 9}},
                                           ArrowCase{"Left", Arrow::Left, {7, 8}, {10, 5}, {7, 7}},
                                           ArrowCase{"Right", Arrow::Right, {9, 8}, {6, 5}, {9, 7}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GdiTest, PressedArrowIsFlatAndItsGlyphMovesDownRight) {
    MemoryDc normal(17, 17, kBlue), pressed(17, 17, kBlue);
    paint_arrow_button(normal.dc, RECT{0, 0, 17, 17}, Arrow::Down, PushState::Normal);
    paint_arrow_button(pressed.dc, RECT{0, 0, 17, 17}, Arrow::Down, PushState::Pressed);
    EXPECT_EQ(pressed.at(0, 0), kShadow);
    EXPECT_EQ(pressed.at(16, 16), kShadow);
    for (int y = 3; y < 13; ++y) {
        for (int x = 3; x < 13; ++x)
            EXPECT_EQ(normal.at(x, y) == kBlack, pressed.at(x + 1, y + 1) == kBlack) << x << "," << y;
    }
}

TEST_F(GdiTest, DisabledArrowIsEmbossedWithoutBlack) {
    MemoryDc m(17, 17, kBlue);
    paint_arrow_button(m.dc, RECT{0, 0, 17, 17}, Arrow::Up, PushState::Disabled);
    RECT inner{2, 2, 15, 15};
    EXPECT_EQ(m.count(kBlack, inner), 0);
    EXPECT_EQ(m.count(kShadow, inner), 16);
    EXPECT_GT(m.count(kWhite, inner), 0);
    EXPECT_NE(paint_arrow(Arrow::Up, PushState::Disabled), paint_arrow(Arrow::Up, PushState::Normal));
}

TEST_F(GdiTest, ScrollTrackIsACheckerAndPressedIsDarker) {
    MemoryDc m(8, 8, kBlue);
    paint_scroll_track(m.dc, RECT{0, 0, 8, 8}, false);
    EXPECT_EQ(m.at(0, 0), kWhite);
    EXPECT_EQ(m.at(1, 0), kFace);
    EXPECT_EQ(m.at(1, 1), kWhite);
    EXPECT_EQ(m.count(kWhite, RECT{0, 0, 8, 8}), 32);
    paint_scroll_track(m.dc, RECT{0, 0, 8, 8}, true);
    EXPECT_EQ(m.at(0, 0), kDark);
    EXPECT_EQ(m.at(1, 0), kShadow);
}

TEST_F(GdiTest, ScrollThumbIsARaisedFace) {
    MemoryDc m(17, 30, kBlue);
    paint_scroll_thumb(m.dc, RECT{0, 0, 17, 30});
    EXPECT_EQ(m.at(0, 0), kLight);
    EXPECT_EQ(m.at(1, 1), kWhite);
    EXPECT_EQ(m.at(16, 29), kDark);
    EXPECT_EQ(m.at(15, 28), kShadow);
    EXPECT_EQ(m.at(8, 15), kFace);
}

TEST_F(GdiTest, ClientEdgeIsTwoPixelsSunkenAndLeavesTheInside) {
    MemoryDc m(10, 10, kBlue);
    paint_client_edge(m.dc, RECT{0, 0, 10, 10});
    EXPECT_EQ(m.at(0, 5), kShadow);
    EXPECT_EQ(m.at(1, 5), kDark);
    EXPECT_EQ(m.at(8, 5), kLight);
    EXPECT_EQ(m.at(9, 5), kWhite);
    EXPECT_EQ(m.count(kBlue, RECT{2, 2, 8, 8}), 36);
}

TEST_F(GdiTest, FocusRectPainterIsTheXorFocusRectangle) {
    MemoryDc m(10, 10, kFace);
    paint_focus_rect(m.dc, RECT{1, 1, 9, 9});
    EXPECT_EQ(m.at(1, 1), RGB(255 - 236, 255 - 233, 255 - 216));
    EXPECT_EQ(m.at(2, 1), kFace);
    paint_focus_rect(m.dc, RECT{1, 1, 9, 9});
    EXPECT_EQ(m.count(kFace, RECT{0, 0, 10, 10}), 100);
}

}  // namespace
}  // namespace plat::theme
