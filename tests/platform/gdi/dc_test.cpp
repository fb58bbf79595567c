#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi/icon.h"
#include "gdi/text.h"
#include "memory_dc.h"
#include "printed_name.h"

namespace plat {
namespace {

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;

using DcTest = GdiTest;

TEST_F(DcTest, NewDcHasTheDefaultAttributes) {
    MemoryDc m(4, 4);
    EXPECT_EQ(GetTextColor(m.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(m.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(m.dc), OPAQUE);
    HBRUSH mine = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(m.dc, mine), GetStockObject(WHITE_BRUSH));
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    EXPECT_EQ(SelectObject(m.dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(gdi::system_font(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(gdi::default_gui_font(), GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(DcTest, CreateNeedsASurfaceAndDestroyWorksOnce) {
    EXPECT_EQ(gdi::create_dc(gdi::DcTarget{}), nullptr);
    Surface s;
    s.resize(2, 2);
    HDC dc = gdi::create_dc(gdi::DcTarget{&s, {0, 0}, {0, 0, 2, 2}, nullptr});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(gdi::live_dc_count(), 1u);
    EXPECT_EQ(gdi::dc_target(dc)->surface, &s);
    EXPECT_TRUE(gdi::destroy_dc(dc));
    EXPECT_FALSE(gdi::destroy_dc(dc));
    EXPECT_EQ(gdi::dc_target(dc), nullptr);
    EXPECT_EQ(gdi::live_dc_count(), 0u);
}

TEST_F(DcTest, StaleAndForeignHandlesFailWithTheNativeValues) {
    Surface s;
    s.resize(2, 2);
    HDC stale = gdi::create_dc(gdi::DcTarget{&s, {0, 0}, {0, 0, 2, 2}, nullptr});
    gdi::destroy_dc(stale);
    HDC brush_as_dc = reinterpret_cast<HDC>(CreateSolidBrush(0));
    for (HDC bad : {static_cast<HDC>(nullptr), stale, brush_as_dc}) {
        EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
        EXPECT_EQ(GetBkColor(bad), CLR_INVALID);
        EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
        EXPECT_EQ(SelectObject(bad, GetStockObject(BLACK_BRUSH)), nullptr);
        EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetPixel(bad, 0, 0, 0), CLR_INVALID);
    }
}

TEST_F(DcTest, SettersReturnThePreviousValue) {
    MemoryDc m(2, 2);
    EXPECT_EQ(SetTextColor(m.dc, RGB(10, 20, 30)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(m.dc, RGB(1, 1, 1)), RGB(10, 20, 30));
    EXPECT_EQ(SetBkColor(m.dc, RGB(5, 6, 7)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(m.dc), RGB(5, 6, 7));
    EXPECT_EQ(SetBkMode(m.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(m.dc, 7), 0);  // not a mode: refused, unchanged
    EXPECT_EQ(GetBkMode(m.dc), TRANSPARENT);
}

TEST_F(DcTest, SelectObjectRefusesWhatItCannotSelect) {
    MemoryDc m(2, 2);
    HBRUSH deleted = CreateSolidBrush(RGB(9, 9, 9));
    DeleteObject(deleted);
    HICON icon = gdi::create_icon(1, 1, {0xFF000000});
    for (HGDIOBJ bad : {static_cast<HGDIOBJ>(nullptr), static_cast<HGDIOBJ>(deleted), static_cast<HGDIOBJ>(m.dc),
                        static_cast<HGDIOBJ>(icon), reinterpret_cast<HGDIOBJ>(uintptr_t{0x1234})}) {
        EXPECT_EQ(SelectObject(m.dc, bad), nullptr);
    }
    // The selection is unchanged by the refusals.
    EXPECT_EQ(SelectObject(m.dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
}

TEST_F(DcTest, SelectObjectSwapsPens) {
    MemoryDc m(2, 2);
    EXPECT_EQ(SelectObject(m.dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(m.dc, GetStockObject(NULL_PEN)), GetStockObject(WHITE_PEN));
}

struct PixelCase {
    int x, y;
    bool inside;
};

std::string Coordinate(int value) {
    return value < 0 ? "minus " + std::to_string(-value) : std::to_string(value);
}

void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << "at " << Coordinate(c.x) << " " << Coordinate(c.y);
}

class PixelTest : public GdiTest, public ::testing::WithParamInterface<PixelCase> {};

// A 10 x 10 surface; the DC's (0, 0) is at surface (3, 2) and it may draw only in surface
// (4, 3)-(8, 7), that is logical (1, 1)-(5, 5).
TEST_P(PixelTest, PixelsAreOffsetAndClipped) {
    MemoryDc m(10, 10, RGB(255, 255, 255), POINT{3, 2}, RECT{4, 3, 8, 7});
    const PixelCase& c = GetParam();
    COLORREF set = SetPixel(m.dc, c.x, c.y, RGB(200, 100, 50));
    if (!c.inside) {
        EXPECT_EQ(set, CLR_INVALID);
        EXPECT_EQ(GetPixel(m.dc, c.x, c.y), CLR_INVALID);
        EXPECT_TRUE(m.surface.dirty.empty());
        EXPECT_EQ(m.ink_box().right, 0);
        return;
    }
    EXPECT_EQ(set, RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(m.dc, c.x, c.y), RGB(200, 100, 50));
    EXPECT_EQ(m.at(c.x + 3, c.y + 2), RGB(200, 100, 50));
    ASSERT_EQ(m.surface.dirty.rects().size(), 1u);
    EXPECT_TRUE(testing_gdi::same_rect(m.surface.dirty.rects()[0], RECT{c.x + 3, c.y + 2, c.x + 4, c.y + 3}));
}

INSTANTIATE_TEST_SUITE_P(Points, PixelTest,
                         ::testing::Values(PixelCase{1, 1, true}, PixelCase{4, 4, true}, PixelCase{0, 1, false},
                                           PixelCase{5, 1, false}, PixelCase{1, 5, false}, PixelCase{-3, -2, false},
                                           PixelCase{100, 100, false}),
                         PrintedName());

TEST_F(DcTest, MovedTargetMovesDrawing) {
    MemoryDc m(10, 10);
    gdi::set_dc_target(m.dc, gdi::DcTarget{&m.surface, {5, 5}, {5, 5, 10, 10}, nullptr});
    SetPixel(m.dc, 0, 0, RGB(0, 0, 255));
    EXPECT_EQ(m.at(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m.dc, -1, -1), CLR_INVALID);
}

}  // namespace
}  // namespace plat
