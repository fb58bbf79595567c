#include "backends/wayland/wl_virtual_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <ostream>

namespace plat::wl {

void PrintTo(const PositionerRequest& r, std::ostream* out) {
    *out << "size " << r.width << "x" << r.height << ", anchor (" << r.anchor.left << "," << r.anchor.top << ")-("
         << r.anchor.right << "," << r.anchor.bottom << "), offset (" << r.offset.x << "," << r.offset.y << ")";
}

namespace {

constexpr SurfaceId kDialog = 1, kList = 2;
constexpr RECT kDialogRect{300, 200, 700, 500};  // 400 x 300 at (300, 200)

TEST(VirtualScreenTest, PointerPositionsAreTheSurfacePlusItsOrigin) {
    VirtualScreen screen;
    screen.place(kDialog, kDialogRect);
    const POINT inside = screen.to_screen(kDialog, 10.75, 20.25);
    EXPECT_EQ(inside.x, 310);
    EXPECT_EQ(inside.y, 220);
    // A drag beyond the left edge reports negative surface coordinates: -0.5 is pixel -1.
    const POINT left = screen.to_screen(kDialog, -0.5, -3.0);
    EXPECT_EQ(left.x, 299);
    EXPECT_EQ(left.y, 197);
}

TEST(VirtualScreenTest, ForgottenWindowsHaveNoPlace) {
    VirtualScreen screen;
    screen.place(kDialog, kDialogRect);
    screen.forget(kDialog);
    EXPECT_FALSE(screen.knows(kDialog));
    EXPECT_EQ(screen.rect(kDialog).right, 0);
}

struct PopupCase {
    const char* name;
    RECT popup;  // virtual place
    PositionerRequest expected;
};

// The anchor line must lie inside the parent; the offset carries what lies beyond.
const PopupCase kPopupCases[] = {
    {"list under a combo box inside the dialog", {350, 260, 410, 360}, {60, 100, {50, 59, 110, 60}, {0, 0}}},
    {"list that hangs below the dialog's bottom", {350, 480, 410, 580}, {60, 100, {50, 279, 110, 280}, {0, 0}}},
    {"list wider than the room right of it", {650, 260, 760, 300}, {110, 40, {350, 59, 400, 60}, {0, 0}}},
    {"menu starting below the dialog", {320, 520, 420, 600}, {100, 80, {20, 299, 120, 300}, {0, 20}}},
    {"menu left of the dialog", {250, 260, 350, 300}, {100, 40, {0, 59, 50, 60}, {-50, 0}}},
    {"menu above the dialog", {320, 150, 420, 190}, {100, 40, {20, 0, 120, 1}, {0, -51}}},
    {"menu right of the dialog", {720, 260, 800, 300}, {80, 40, {399, 59, 400, 60}, {21, 0}}},
};

void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.name;
}

class PopupRequestTest : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupRequestTest, PutsThePopupAtItsVirtualPlace) {
    const PopupCase& c = GetParam();
    VirtualScreen screen;
    screen.place(kDialog, kDialogRect);
    screen.place(kList, c.popup);
    const PositionerRequest request = screen.popup_request(kList, kDialog);
    EXPECT_EQ(request, c.expected);
    // Where the compositor puts the popup's corner: the anchor's bottom-left plus the offset.
    EXPECT_EQ(kDialogRect.left + request.anchor.left + request.offset.x, c.popup.left);
    EXPECT_EQ(kDialogRect.top + request.anchor.bottom + request.offset.y, c.popup.top);
}

INSTANTIATE_TEST_SUITE_P(Placements, PopupRequestTest, ::testing::ValuesIn(kPopupCases), [](const auto& param_info) {
    std::string name;
    for (const char* p = param_info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(VirtualScreenTest, AConfiguredPopupTakesThePlaceTheCompositorChose) {
    VirtualScreen screen;
    screen.place(kDialog, kDialogRect);
    screen.place(kList, RECT{650, 260, 760, 300});
    // The compositor slid the popup left to keep it on the output.
    const RECT placed = screen.popup_configured(kList, kDialog, 290, 60, 110, 40);
    EXPECT_EQ(placed.left, 590);
    EXPECT_EQ(placed.top, 260);
    EXPECT_EQ(placed.right, 700);
    EXPECT_EQ(placed.bottom, 300);
    EXPECT_EQ(screen.rect(kList).left, 590);
}

TEST(VirtualScreenTest, PopupOfAMovedParentFollowsTheParentsNewPlace) {
    VirtualScreen screen;
    screen.place(kDialog, kDialogRect);
    screen.place(kList, RECT{350, 260, 410, 360});
    const PositionerRequest before = screen.popup_request(kList, kDialog);
    // Both move together when the window manager moves the dialog and its list.
    screen.place(kDialog, RECT{0, 0, 400, 300});
    screen.place(kList, RECT{50, 60, 110, 160});
    EXPECT_EQ(screen.popup_request(kList, kDialog), before);
}

}  // namespace
}  // namespace plat::wl
