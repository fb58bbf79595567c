#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_printer.h"
#include "gdi/icon.h"
#include "memory_dc.h"

namespace plat {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;

using IconTest = GdiTest;

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

TEST_F(IconTest, CreateRejectsBadInputAndCountsWhatItMakes) {
    EXPECT_EQ(gdi::create_icon(0, 4, {}), nullptr);
    EXPECT_EQ(gdi::create_icon(2, 2, {1, 2, 3}), nullptr);
    HICON icon = gdi::create_icon(2, 1, {kOpaqueBlack, kOpaqueWhite});
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdi::live_icon_count(), 1u);
    const gdi::IconPixels* px = gdi::icon_pixels(icon);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->width, 2);
    EXPECT_EQ(px->argb[1], kOpaqueWhite);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(gdi::icon_pixels(icon), nullptr);
    EXPECT_EQ(gdi::live_icon_count(), 0u);
}

TEST_F(IconTest, DefaultApplicationIconIsSharedAndPermanent) {
    HICON icon = gdi::default_application_icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdi::default_application_icon(), icon);
    EXPECT_EQ(gdi::live_icon_count(), 0u);
    EXPECT_TRUE(DestroyIcon(icon));
    const gdi::IconPixels* px = gdi::icon_pixels(icon);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->width, 32);
    EXPECT_EQ(px->height, 32);
    int opaque = 0;
    for (uint32_t p : px->argb)
        opaque += (p >> 24) == 0xFF ? 1 : 0;
    EXPECT_GT(opaque, 400);
    EXPECT_EQ(gdi::scaled_icon_pixels(icon, 16).argb.size(), 256u);
}

struct ScaleCase {
    const char* name;
    int width, height;
    std::vector<uint32_t> source;
    int size;
    std::vector<uint32_t> expected;
};

class ScaleTest : public GdiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, BoxFilterAveragesTheCoveredPixels) {
    const ScaleCase& c = GetParam();
    HICON icon = gdi::create_icon(c.width, c.height, c.source);
    gdi::IconPixels out = gdi::scaled_icon_pixels(icon, c.size);
    EXPECT_EQ(out.width, c.size);
    ASSERT_EQ(out.argb.size(), c.expected.size());
    for (size_t i = 0; i < out.argb.size(); ++i) {
        for (int shift : {0, 8, 16, 24}) {
            EXPECT_NEAR(static_cast<int>((out.argb[i] >> shift) & 0xFF),
                        static_cast<int>((c.expected[i] >> shift) & 0xFF), 1)
                << "pixel " << i << " shift " << shift;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleTest,
    ::testing::Values(
        ScaleCase{"Checker2To1", 2, 2, {kOpaqueBlack, kOpaqueWhite, kOpaqueWhite, kOpaqueBlack}, 1, {0xFF808080}},
        ScaleCase{
            "Quadrants4To2",
            4,
            4,
            {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00,
             0xFF00FF00, kOpaqueWhite, kOpaqueWhite, 0xFF00FF00, 0xFF00FF00, kOpaqueWhite, kOpaqueWhite},
            2,
            {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, kOpaqueWhite}},
        // Transparent pixels lower the alpha but do not darken the color.
        ScaleCase{"TransparencyKeepsColor", 2, 1, {0x00000000, kOpaqueWhite}, 1, {0x80FFFFFF}},
        ScaleCase{"SameSizeIsACopy", 1, 1, {0x7F102030}, 1, {0x7F102030}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(IconTest, ThreeToTwoWeightsPartialPixels) {
    // Source 3 x 3 whose first two columns are black and last white: the right half of the
    // 2-pixel result covers half a black and one white column, so it is a third black.
    std::vector<uint32_t> src;
    for (int y = 0; y < 3; ++y)
        src.insert(src.end(), {kOpaqueBlack, kOpaqueBlack, kOpaqueWhite});
    gdi::IconPixels out = gdi::scaled_icon_pixels(gdi::create_icon(3, 3, src), 2);
    EXPECT_EQ(out.argb[0] & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(out.argb[1] & 0xFF), 170, 1);
}

TEST_F(IconTest, DrawIconExBlendsAndScales) {
    MemoryDc m(40, 40);
    std::vector<uint32_t> half_red(size_t{32} * 32, 0x80FF0000);
    HICON icon = gdi::create_icon(32, 32, half_red);
    ASSERT_TRUE(DrawIconEx(m.dc, 4, 4, icon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(testing_gdi::same_rect(m.ink_box(), RECT{4, 4, 20, 20}));
    COLORREF c = m.at(10, 10);
    EXPECT_EQ(GetRValue(c), 255);
    EXPECT_NEAR(GetGValue(c), 127, 1);
    EXPECT_NEAR(GetBValue(c), 127, 1);
    EXPECT_TRUE(DrawIconEx(m.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));  // own size
    EXPECT_EQ(m.ink_box().right, 32);
    EXPECT_FALSE(DrawIconEx(m.dc, 0, 0, nullptr, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
}

// An icon of a 32-pixel red image and a 48-pixel blue one, as an icon group holding both loads.
struct SourceCase {
    const char* name;
    double scale;
    int logical_size;
    COLORREF expected;  // red: drawn from the 32-pixel image; blue: from the 48
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class IconSourceTest : public IconTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(IconSourceTest, ScalesDownFromTheSmallestImageThatIsLargeEnough) {
    const SourceCase& c = GetParam();
    MemoryDc m(128, 128);
    m.surface.scale = DeviceScale::from_factor(c.scale);
    std::vector<uint32_t> red(size_t{32} * 32, 0xFFFF0000), blue(size_t{48} * 48, 0xFF0000FF);
    HICON icon = gdi::create_icon(32, 32, red);
    gdi::set_icon_family(icon, {gdi::IconPixels{48, 48, blue}, gdi::IconPixels{32, 32, red}});
    ASSERT_TRUE(DrawIconEx(m.dc, 0, 0, icon, c.logical_size, c.logical_size, 0, nullptr, DI_NORMAL));
    int device = m.surface.scale.to_device(c.logical_size);
    EXPECT_TRUE(testing_gdi::same_rect(m.ink_box(), RECT{0, 0, device, device}));
    EXPECT_EQ(m.at(device / 2, device / 2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IconSourceTest,
                         ::testing::Values(SourceCase{"small_at_1", 1, 16, RGB(255, 0, 0)},
                                           SourceCase{"own_size_at_1", 1, 32, RGB(255, 0, 0)},
                                           SourceCase{"caption_icon_at_2", 2, 16, RGB(255, 0, 0)},
                                           SourceCase{"large_icon_at_1_5", 1.5, 32, RGB(0, 0, 255)},
                                           SourceCase{"large_icon_at_2", 2, 32, RGB(0, 0, 255)},
                                           SourceCase{"between_at_2", 2, 20, RGB(0, 0, 255)}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace plat
