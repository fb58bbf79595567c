#include <gtest/gtest.h>

#include <string>

#include "case_printer.h"
#include "memory_dc.h"
#include "theme/metrics.h"

namespace plat::theme {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::rect_text;
using testing_gdi::same_rect;

struct InsetCase {
    const char* name;
    DWORD style;
    DWORD ex_style;
    RECT insets;
};

class InsetsTest : public ::testing::TestWithParam<InsetCase> {};

TEST_P(InsetsTest, FrameWidthsFollowTheStyle) {
    RECT got = nonclient_insets(GetParam().style, GetParam().ex_style);
    EXPECT_TRUE(same_rect(got, GetParam().insets)) << rect_text(got);
}

constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

INSTANTIATE_TEST_SUITE_P(
    Styles, InsetsTest,
    ::testing::Values(InsetCase{"Caption", kMainStyle, 0, {4, 30, 4, 4}},
                      InsetCase{"OverlappedWindow", WS_OVERLAPPEDWINDOW, 0, {4, 30, 4, 4}},
                      InsetCase{"ModalDialog", kDialogStyle, WS_EX_DLGMODALFRAME, {4, 30, 4, 4}},
                      InsetCase{"DialogFrameNoCaption", WS_POPUP | WS_DLGFRAME, 0, {4, 4, 4, 4}},
                      InsetCase{"BorderOnly", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
                      InsetCase{"ClientEdge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
                      InsetCase{"BorderAndClientEdge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
                      InsetCase{"CaptionAndClientEdge", kMainStyle, WS_EX_CLIENTEDGE, {6, 32, 6, 6}},
                      InsetCase{"PlainChild", WS_CHILD | WS_VISIBLE, 0, {0, 0, 0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Insets, MainWindowClientAreaIs792By566At4And30) {
    RECT in = nonclient_insets(kMainStyle, 0);
    EXPECT_EQ(800 - in.left - in.right, 792);
    EXPECT_EQ(600 - in.top - in.bottom, 566);
    EXPECT_EQ(in.left, 4);
    EXPECT_EQ(in.top, 30);
}

struct CaptionCase {
    const char* name;
    int width;
    DWORD style;
    DWORD ex_style;
    CaptionParts parts;
};

class CaptionPartsTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionPartsTest, PartsLieWhereTheStyleAsks) {
    const CaptionCase& c = GetParam();
    CaptionParts got = caption_parts(c.width, c.style, c.ex_style);
    EXPECT_TRUE(same_rect(got.caption, c.parts.caption)) << "caption " << rect_text(got.caption);
    EXPECT_TRUE(same_rect(got.icon, c.parts.icon)) << "icon " << rect_text(got.icon);
    EXPECT_TRUE(same_rect(got.title, c.parts.title)) << "title " << rect_text(got.title);
    EXPECT_TRUE(same_rect(got.minimize_box, c.parts.minimize_box)) << "min " << rect_text(got.minimize_box);
    EXPECT_TRUE(same_rect(got.maximize_box, c.parts.maximize_box)) << "max " << rect_text(got.maximize_box);
    EXPECT_TRUE(same_rect(got.close_box, c.parts.close_box)) << "close " << rect_text(got.close_box);
}

constexpr RECT kNone{0, 0, 0, 0};
constexpr RECT kBand800{4, 4, 796, 30};
constexpr RECT kClose800{773, 6, 794, 27};
constexpr RECT kMax800{750, 6, 771, 27};
constexpr RECT kMin800{727, 6, 748, 27};
constexpr RECT kIcon{6, 9, 22, 25};

INSTANTIATE_TEST_SUITE_P(
    Styles, CaptionPartsTest,
    ::testing::Values(
        CaptionCase{"AllBoxes", 800, kMainStyle, 0, {kBand800, kIcon, {26, 4, 725, 30}, kMin800, kMax800, kClose800}},
        CaptionCase{"MinimizeOnlyShowsBoth",
                    800,
                    WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    0,
                    {kBand800, kIcon, {26, 4, 725, 30}, kMin800, kMax800, kClose800}},
        CaptionCase{"MaximizeOnlyShowsBoth",
                    800,
                    WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
                    0,
                    {kBand800, kIcon, {26, 4, 725, 30}, kMin800, kMax800, kClose800}},
        CaptionCase{
            "CloseOnly", 800, WS_CAPTION | WS_SYSMENU, 0, {kBand800, kIcon, {26, 4, 771, 30}, kNone, kNone, kClose800}},
        CaptionCase{"NoSystemMenuNoBoxesNoIcon",
                    800,
                    WS_CAPTION | WS_MINIMIZEBOX,
                    0,
                    {kBand800, kNone, {8, 4, 794, 30}, kNone, kNone, kNone}},
        CaptionCase{"ModalDialogHasNoIcon",
                    300,
                    kDialogStyle,
                    WS_EX_DLGMODALFRAME,
                    {{4, 4, 296, 30}, kNone, {8, 4, 271, 30}, kNone, kNone, {273, 6, 294, 27}}},
        CaptionCase{"NoCaption", 800, WS_POPUP | WS_BORDER | WS_SYSMENU, 0, {kNone, kNone, kNone, kNone, kNone, kNone}},
        CaptionCase{"TooNarrowForATitle",
                    60,
                    kMainStyle,
                    0,
                    {{4, 4, 56, 30}, kIcon, {26, 4, 26, 30}, {-13, 6, 8, 27}, {10, 6, 31, 27}, {33, 6, 54, 27}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace plat::theme
