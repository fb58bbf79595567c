#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gdi/glyph_cache.h"
#include "gdi/text.h"
#include "memory_dc.h"
#include "printed_name.h"

namespace plat {
namespace {

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;

constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kBack = RGB(0, 0, 160);
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

HFONT make_font(int height, const char* face, int weight = FW_NORMAL) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

using TextTest = GdiTest;

class DialogFontTest : public GdiTest, public ::testing::WithParamInterface<const char*> {};

// Dialog layouts depend on these base units: average width of A-Z a-z as (cx / 26 + 1) / 2, and tmHeight.
TEST_P(DialogFontTest, EightPointDialogFaceGivesBaseUnitsSixByThirteen) {
    MemoryDc m(4, 4);
    SelectObject(m.dc, make_font(-11, GetParam()));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(m.dc, kAlphabet, 52, &size));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
    EXPECT_EQ((size.cx / 26 + 1) / 2, 6);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(size.cy, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
}

INSTANTIATE_TEST_SUITE_P(Faces, DialogFontTest,
                         ::testing::Values("MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "MS Sans Serif",
                                           "Microsoft Sans Serif", "Segoe UI", "ms shell dlg"),
                         PrintedName());

TEST_F(TextTest, DefaultGuiFontIsTheEightPointDialogFace) {
    MemoryDc m(4, 4);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(m.dc, kAlphabet, 52, &size);
    EXPECT_EQ((size.cx / 26 + 1) / 2, 6);
    EXPECT_EQ(size.cy, 13);
}

TEST_F(TextTest, ZeroHeightMeansEightPoints) {
    MemoryDc m(4, 4);
    SelectObject(m.dc, make_font(0, "MS Shell Dlg"));
    SIZE zero{};
    GetTextExtentPoint32A(m.dc, kAlphabet, 52, &zero);
    SelectObject(m.dc, make_font(-11, "MS Shell Dlg"));
    SIZE eight{};
    GetTextExtentPoint32A(m.dc, kAlphabet, 52, &eight);
    EXPECT_EQ(zero.cx, eight.cx);
    EXPECT_EQ(zero.cy, eight.cy);
}

TEST_F(TextTest, SystemFontIsBoldWithACellOfSixteen) {
    MemoryDc m(4, 4);  // a new DC starts with the system font
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(m.dc, make_font(16, "System"));
    TEXTMETRICA named{};
    GetTextMetricsA(m.dc, &named);
    EXPECT_EQ(named.tmHeight, 16);
    EXPECT_EQ(named.tmWeight, FW_BOLD);
}

class CellHeightTest : public GdiTest, public ::testing::WithParamInterface<int> {};

TEST_P(CellHeightTest, PositiveHeightAsksForTheCell) {
    MemoryDc m(4, 4);
    SelectObject(m.dc, make_font(GetParam(), "Arial"));
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    EXPECT_LE(tm.tmHeight, GetParam());
    EXPECT_GE(tm.tmHeight, GetParam() - 2);
    EXPECT_GT(tm.tmInternalLeading, 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, CellHeightTest, ::testing::Values(13, 16, 20, 32, 48),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "cell_" + std::to_string(param.param);
                         });

struct AliasCase {
    const char* asked;
    const char* family;
    bool bold;
};

void PrintTo(const AliasCase& c, std::ostream* out) {
    *out << '"' << c.asked << "\" -> " << c.family << (c.bold ? " bold" : "");
}

class AliasTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasTest, NativeUiFacesMapToMetricCompatibleFamilies) {
    bool bold = false;
    EXPECT_EQ(gdi::mapped_family(GetParam().asked, bold), GetParam().family);
    EXPECT_EQ(bold, GetParam().bold);
}

INSTANTIATE_TEST_SUITE_P(Names, AliasTest,
                         ::testing::Values(AliasCase{"MS Shell Dlg", "Liberation Sans", false},
                                           AliasCase{"MS SHELL DLG 2", "Liberation Sans", false},
                                           AliasCase{"Tahoma", "Liberation Sans", false},
                                           AliasCase{"Segoe UI", "Liberation Sans", false},
                                           AliasCase{"System", "Liberation Sans", true},
                                           AliasCase{"", "Liberation Sans", false},
                                           AliasCase{"DejaVu Serif", "DejaVu Serif", false}),
                         [](const ::testing::TestParamInfo<AliasCase>& param) {
                             return PrintedName()(::testing::TestParamInfo<std::string>(
                                 *param.param.asked ? param.param.asked : "no face", param.index));
                         });

TEST_F(TextTest, BoldIsWiderThanRegular) {
    HFONT regular = make_font(-11, "MS Shell Dlg");
    HFONT bold = make_font(-11, "MS Shell Dlg", FW_BOLD);
    EXPECT_GT(gdi::text_width(bold, "Hello, world"), gdi::text_width(regular, "Hello, world"));
}

// The sizes of one face file share its face: each size's glyphs are loaded at that size, also
// when another size of the face was made or used since.
TEST_F(TextTest, SizesOfOneFaceKeepTheirOwnGlyphs) {
    HFONT small = make_font(-11, "MS Shell Dlg", FW_BOLD);
    HFONT large = make_font(-44, "MS Shell Dlg", FW_BOLD);
    const int small_m = gdi::text_width(small, "MMMM");
    const int large_w = gdi::text_width(large, "WWWW");
    const int small_w = gdi::text_width(small, "WWWW");
    const int large_m = gdi::text_width(large, "MMMM");
    for (auto [small_width, large_width] : {std::pair{small_m, large_m}, std::pair{small_w, large_w}}) {
        EXPECT_GT(small_width, 0);
        EXPECT_GT(large_width, 3 * small_width);
        EXPECT_LT(large_width, 5 * small_width);
    }
    TEXTMETRICA small_metrics{}, large_metrics{};
    MemoryDc m(4, 4);
    SelectObject(m.dc, small);
    GetTextMetricsA(m.dc, &small_metrics);
    SelectObject(m.dc, large);
    GetTextMetricsA(m.dc, &large_metrics);
    EXPECT_GT(large_metrics.tmHeight, 3 * small_metrics.tmHeight);
}

TEST_F(TextTest, UnknownFaceStillDrawsText) {
    MemoryDc m(60, 20);
    SelectObject(m.dc, make_font(-11, "No Such Face Anywhere"));
    TextOutA(m.dc, 0, 0, "Hello", 5);
    EXPECT_GT(m.count_near(RGB(0, 0, 0), RECT{0, 0, 60, 20}), 5);
}

TEST_F(TextTest, OpaqueTextFillsItsCellAndInksInTheTextColor) {
    MemoryDc m(60, 24);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(m.dc, kInk);
    SetBkColor(m.dc, kBack);
    ASSERT_TRUE(TextOutA(m.dc, 5, 4, "HIH", 3));
    int width = gdi::text_width(m.dc, "HIH");
    RECT cell{5, 4, 5 + width, 4 + 13};
    EXPECT_GT(m.count_near(kInk, cell), 10);  // the stems are (nearly) fully covered pixels
    EXPECT_GT(m.count(kBack, cell), 10);
    EXPECT_EQ(m.at(cell.left, cell.top), kBack);
    EXPECT_TRUE(testing_gdi::same_rect(m.ink_box(), cell));
}

TEST_F(TextTest, TextIsClippedAndRecordedAsDirty) {
    MemoryDc m(80, 30, RGB(255, 255, 255), POINT{10, 5}, RECT{10, 5, 40, 30});
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(m.dc, TRANSPARENT);
    TextOutA(m.dc, 0, 0, "Wide enough to be cut", 21);
    RECT ink = m.ink_box();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 40);
    ASSERT_FALSE(m.surface.dirty.empty());
    RECT all = m.surface.dirty.rects().front();
    for (const RECT& r : m.surface.dirty.rects()) {
        EXPECT_GE(r.left, 10);
        EXPECT_LE(r.right, 40);
        all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
    }
    EXPECT_TRUE(all.left <= ink.left && all.top <= ink.top && all.right >= ink.right && all.bottom >= ink.bottom)
        << testing_gdi::rect_text(all) << " " << testing_gdi::rect_text(ink);
}

TEST_F(TextTest, MetricsOfAnInvalidDcFail) {
    TEXTMETRICA tm{};
    EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
    MemoryDc m(2, 2);
    EXPECT_FALSE(GetTextMetricsA(m.dc, nullptr));
}

TEST_F(TextTest, TransparentTextLeavesTheBackground) {
    MemoryDc m(60, 24);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(m.dc, kInk);
    SetBkColor(m.dc, kBack);
    SetBkMode(m.dc, TRANSPARENT);
    TextOutA(m.dc, 5, 4, "HIHIH", 5);
    EXPECT_EQ(m.count(kBack, RECT{0, 0, 60, 24}), 0);
    EXPECT_GT(m.count_near(kInk, RECT{0, 0, 60, 24}), 10);
    RECT ink = m.ink_box();
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 4 + 13);
}

TEST_F(TextTest, ExtentIsTheSumOfTheAdvances) {
    MemoryDc m(4, 4);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    std::string text = "Click To Change Window Color";
    SIZE size{};
    GetTextExtentPoint32A(m.dc, text.c_str(), static_cast<int>(text.size()), &size);
    int sum = 0;
    for (int advance : gdi::char_advances(m.dc, text))
        sum += advance;
    EXPECT_EQ(size.cx, sum);
    EXPECT_EQ(gdi::text_width(m.dc, text), sum);
    EXPECT_EQ(gdi::line_height(m.dc), 13);
    EXPECT_TRUE(GetTextExtentPoint32A(m.dc, "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32A(m.dc, "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
}

TEST_F(TextTest, Windows1252BytesAreMeasuredAsTheirCharacters) {
    HFONT font = make_font(-11, "MS Shell Dlg");
    // e-acute has the advance of e; the euro sign and the ellipsis are real glyphs, not the
    // missing-glyph box that the undefined byte 0x81 gets.
    int box = gdi::text_width(font, "\x81");
    EXPECT_EQ(gdi::text_width(font, "\xE9"), gdi::text_width(font, "e"));
    EXPECT_NE(gdi::text_width(font, "\x80"), box);
    EXPECT_NE(gdi::text_width(font, "\x85"), box);
    EXPECT_GT(gdi::text_width(font, "\x85"), gdi::text_width(font, "."));
}

TEST_F(TextTest, ExtTextOutOpaqueRectangleAndClipping) {
    MemoryDc m(60, 30);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(m.dc, kBack);
    SetBkMode(m.dc, TRANSPARENT);
    RECT box{10, 5, 30, 25};
    ASSERT_TRUE(ExtTextOutA(m.dc, 12, 8, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWW", 8, nullptr));
    EXPECT_TRUE(testing_gdi::same_rect(m.ink_box(), box));
    EXPECT_GT(m.count_near(RGB(0, 0, 0), box), 5);
    ASSERT_TRUE(ExtTextOutA(m.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));  // just fills
}

TEST_F(TextTest, ExtTextOutUsesGivenAdvances) {
    MemoryDc m(80, 20);
    SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(m.dc, TRANSPARENT);
    INT dx[] = {20, 20};
    ExtTextOutA(m.dc, 0, 0, 0, nullptr, "II", 2, dx);
    RECT ink = m.ink_box();
    EXPECT_GE(ink.right - ink.left, 20);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// The empty columns between the inked letters of what the DC drew, left to right.
std::vector<int> letter_gaps(const testing_gdi::MemoryDc& m) {
    std::vector<bool> inked(static_cast<size_t>(m.surface.width), false);
    for (int y = 0; y < m.surface.height; ++y) {
        for (int x = 0; x < m.surface.width; ++x)
            if (m.at(x, y) != testing_gdi::kPaper) inked[static_cast<size_t>(x)] = true;
    }
    std::vector<int> gaps;
    int run = -1;  // no ink seen yet
    for (bool ink : inked) {
        if (ink) {
            if (run > 0) gaps.push_back(run);
            run = 0;
        } else if (run >= 0) {
            ++run;
        }
    }
    return gaps;
}

// Hinting gives a face at twice the size advances that are not twice the small face's, so
// glyphs placed at the small face's pen positions leave a hole after a letter the small size
// widens ("w indow s").
TEST_F(TextTest, TextAtTwiceTheScaleKeepsItsLettersEvenlySpaced) {
    MemoryDc m(240, 40);
    m.surface.scale = DeviceScale::from_factor(2);
    HFONT font = make_font(-11, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(m.dc, font);
    ASSERT_TRUE(TextOutA(m.dc, 2, 2, "windows", 7));
    SelectObject(m.dc, old);
    DeleteObject(font);
    const std::vector<int> gaps = letter_gaps(m);
    ASSERT_FALSE(gaps.empty());
    const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
    std::string listed;
    for (int g : gaps)
        listed += std::to_string(g) + " ";
    EXPECT_LE(*widest - *narrowest, 2) << "gaps between letters: " << listed;
}

}  // namespace
}  // namespace plat
