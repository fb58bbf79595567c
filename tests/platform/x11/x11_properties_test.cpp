#include "backends/x11/x11_properties.h"

#include <gtest/gtest.h>

#include "../../program/case_name.h"

namespace {

using namespace plat;
using namespace plat::x11;

constexpr uint32_t kMinSize = 1u << 4;  // ICCCM's PMinSize
constexpr uint32_t kMaxSize = 1u << 5;  // PMaxSize

SurfaceRequest request(bool sizable, bool maximizable) {
    SurfaceRequest r;
    r.rect = RECT{112, 84, 912, 684};
    r.sizable = sizable;
    r.maximizable = maximizable;
    return r;
}

struct HintsCase {
    const char* name;
    bool sizable;
    bool maximizable;
    bool has_max;
    int min_width;
};

class SizeHintsTest : public ::testing::TestWithParam<HintsCase> {};

// A maximum equal to the minimum forbids maximising under every manager: only a window that may
// neither be sized nor maximised gets one.
TEST_P(SizeHintsTest, FollowTheStyle) {
    const HintsCase& c = GetParam();
    const xcb_size_hints_t hints = size_hints_for(request(c.sizable, c.maximizable), 800, 600);
    ASSERT_TRUE(hints.flags & kMinSize);
    EXPECT_EQ(hints.min_width, c.min_width);
    EXPECT_EQ((hints.flags & kMaxSize) != 0, c.has_max);
    if (c.has_max) {
        EXPECT_EQ(hints.max_width, 800);
        EXPECT_EQ(hints.max_height, 600);
    }
    EXPECT_EQ(hints.x, 112);
    EXPECT_EQ(hints.y, 84);
}

INSTANTIATE_TEST_SUITE_P(Styles, SizeHintsTest,
                         ::testing::Values(HintsCase{"ThickFrame", true, true, false, 1},
                                           HintsCase{"MaximizeBoxWithoutThickFrame", false, true, false, 800},
                                           HintsCase{"FixedDialog", false, false, true, 800}),
                         CaseName<HintsCase>);

TEST(X11MotifHints, AskForNoDecorationsAndLeaveTheFunctions) {
    const auto hints = motif_hints_without_decorations();
    EXPECT_EQ(hints[0], 2u) << "only the decorations field is set";
    EXPECT_EQ(hints[2], 0u) << "no decorations";
}

TEST(X11NetWmIcon, PutsEachImageAfterItsSize) {
    const std::vector<IconImage> images = {IconImage{2, 1, {0xFF000001, 0xFF000002}}, IconImage{1, 1, {0x80FFFFFF}}};
    EXPECT_EQ(net_wm_icon(images), (std::vector<uint32_t>{2, 1, 0xFF000001, 0xFF000002, 1, 1, 0x80FFFFFF}));
}

TEST(X11NetWmIcon, SkipsImagesWithTooFewPixels) {
    const std::vector<IconImage> images = {IconImage{4, 4, {1, 2, 3}}, IconImage{1, 1, {7}}};
    EXPECT_EQ(net_wm_icon(images), (std::vector<uint32_t>{1, 1, 7}));
}

IconImage solid(int size, uint32_t pixel) {
    return IconImage{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, pixel)};
}

std::vector<int> sizes_of(const std::vector<IconImage>& images) {
    std::vector<int> sizes;
    sizes.reserve(images.size());
    for (const IconImage& i : images)
        sizes.push_back(i.width);
    return sizes;
}

TEST(X11IconSizes, AddTheSmallerStandardSizesLargestFirst) {
    const auto images = with_smaller_sizes({solid(32, 0xFF102030), solid(48, 0xFF102030)});
    EXPECT_EQ(sizes_of(images), (std::vector<int>{48, 32, 24, 16}));
}

TEST(X11IconSizes, KeepTheFirstImageOfEachSize) {
    const auto images = with_smaller_sizes({solid(16, 0xFF0000FF), solid(16, 0xFFFF0000)});
    ASSERT_EQ(sizes_of(images), (std::vector<int>{16}));
    EXPECT_EQ(images[0].argb[0], 0xFF0000FFu);
}

TEST(X11IconSizes, NeverScaleUp) {
    EXPECT_EQ(sizes_of(with_smaller_sizes({solid(20, 0xFF000000)})), (std::vector<int>{20, 16}));
}

TEST(X11IconSizes, ScaledImagesKeepTheColourAtTransparentEdges) {
    // Left half transparent black, right half opaque red: the middle column mixes them, and
    // transparent pixels must not darken the red.
    IconImage half{32, 32, std::vector<uint32_t>(size_t{32} * 32)};
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            half.argb[static_cast<size_t>(y) * 32 + x] = 0xFFFF0000;
    const auto images = with_smaller_sizes({half});
    const IconImage& small = images.back();
    ASSERT_EQ(small.width, 16);
    EXPECT_EQ(small.argb[15], 0xFFFF0000u);
    EXPECT_EQ(small.argb[0] >> 24, 0u);
}

TEST(X11WmClass, IsTheInstanceAndTheClassEachEndingInNul) {
    EXPECT_EQ(wm_class_value("vandrell", "Vandrell"), std::string("vandrell\0Vandrell\0", 18));
}

TEST(X11WindowType, FollowsTheSurfaceKind) {
    Atoms atoms;
    atoms._NET_WM_WINDOW_TYPE_NORMAL = 1;
    atoms._NET_WM_WINDOW_TYPE_DIALOG = 2;
    atoms._NET_WM_WINDOW_TYPE_POPUP_MENU = 3;
    atoms._NET_WM_WINDOW_TYPE_COMBO = 4;
    EXPECT_EQ(window_type_for(SurfaceKind::Normal, atoms), 1u);
    EXPECT_EQ(window_type_for(SurfaceKind::Dialog, atoms), 2u);
    EXPECT_EQ(window_type_for(SurfaceKind::Popup, atoms), 3u);
    EXPECT_EQ(window_type_for(SurfaceKind::DropDown, atoms), 4u);
    EXPECT_TRUE(initial_states(SurfaceKind::Dialog, atoms).empty()) << "a dialog keeps its taskbar entry";
    EXPECT_EQ(initial_states(SurfaceKind::DropDown, atoms).size(), 2u) << "skip taskbar and pager";
}

}  // namespace
