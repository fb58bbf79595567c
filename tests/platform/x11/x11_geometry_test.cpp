#include "backends/x11/x11_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace plat::x11;

xcb_configure_notify_event_t configure(bool synthetic, int x, int y, int width, int height) {
    xcb_configure_notify_event_t e{};
    e.response_type = static_cast<uint8_t>(XCB_CONFIGURE_NOTIFY | (synthetic ? 0x80 : 0));
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.width = static_cast<uint16_t>(width);
    e.height = static_cast<uint16_t>(height);
    return e;
}

void expect_rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(X11Configure, RealEventOnTheRootIsInRootCoordinates) {
    expect_rect(rect_from_configure(configure(false, 112, 84, 800, 600), POINT{0, 0}), 112, 84, 912, 684);
}

TEST(X11Configure, RealEventInAFrameIsTranslatedByTheFramesOrigin) {
    expect_rect(rect_from_configure(configure(false, 0, 0, 469, 299), POINT{95, 429}), 95, 429, 564, 728);
}

TEST(X11Configure, SyntheticEventCarriesRootCoordinatesAlready) {
    expect_rect(rect_from_configure(configure(true, 95, 429, 469, 299), POINT{300, 300}), 95, 429, 564, 728);
}

TEST(X11Configure, NegativePositionsSurvive) {
    expect_rect(rect_from_configure(configure(false, -40, -10, 100, 50), POINT{0, 0}), -40, -10, 60, 40);
}

Atoms atoms_for_test() {
    Atoms a;
    a._NET_WM_STATE_MAXIMIZED_VERT = 10;
    a._NET_WM_STATE_MAXIMIZED_HORZ = 11;
    a._NET_WM_STATE_HIDDEN = 12;
    return a;
}

TEST(X11ManagedState, MaximisedOnlyBothWays) {
    const Atoms a = atoms_for_test();
    EXPECT_TRUE(state_from_net_wm_state({10, 11}, a).maximized);
    EXPECT_FALSE(state_from_net_wm_state({10}, a).maximized) << "vertical only is not maximised";
    EXPECT_TRUE(state_from_net_wm_state({12}, a).hidden);
    EXPECT_FALSE(state_from_net_wm_state({}, a).hidden);
}

TEST(X11ManagedState, MaximizeRequestNamesBothDirections) {
    const Atoms a = atoms_for_test();
    const StateRequest add = maximize_request(true, a);
    EXPECT_EQ(add.data[0], 1u);
    EXPECT_EQ(add.data[1], 10u);
    EXPECT_EQ(add.data[2], 11u);
    EXPECT_EQ(add.data[3], 1u) << "from an application";
    EXPECT_EQ(maximize_request(false, a).data[0], 0u);
}

}  // namespace
