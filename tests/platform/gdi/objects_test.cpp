#include <gtest/gtest.h>

#include <cstring>

#include "case_printer.h"
#include "core/handles.h"
#include "gdi/dc.h"
#include "gdi/icon.h"
#include "memory_dc.h"
#include "printed_name.h"

namespace plat {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;

using ObjectsTest = GdiTest;

TEST_F(ObjectsTest, BrushCountsFollowCreateAndDelete) {
    size_t before = gdi::live_brush_count();
    HBRUSH a = CreateSolidBrush(RGB(1, 0, 0));
    HBRUSH b = CreateSolidBrush(RGB(2, 0, 0));
    EXPECT_EQ(gdi::live_brush_count(), before + 2);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));  // already gone
    EXPECT_EQ(gdi::live_brush_count(), before + 1);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(gdi::live_brush_count(), before);
}

TEST_F(ObjectsTest, StockAndSystemColorBrushesAreNotCountedAndSurviveDelete) {
    size_t before = gdi::live_brush_count();
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);  // one permanent brush per color
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(gdi::live_brush_count(), before);
    MemoryDc m(4, 4, RGB(0, 0, 0));
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(FillRect(m.dc, &r, face));
    EXPECT_EQ(m.at(1, 1), RGB(236, 233, 216));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
}

TEST_F(ObjectsTest, SelectedBrushCannotBeDeletedUntilDeselected) {
    MemoryDc m(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(3, 3, 3));
    HGDIOBJ old = SelectObject(m.dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    SelectObject(m.dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(m.dc, brush), nullptr);  // a deleted brush is not selected
}

TEST_F(ObjectsTest, FontCountsFollowCreateAndDelete) {
    size_t before = gdi::live_font_count();
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(gdi::live_font_count(), before + 1);
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(gdi::live_font_count(), before);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(ObjectsTest, DeleteObjectRefusesWhatIsNoObject) {
    MemoryDc m(2, 2);
    HICON icon = gdi::create_icon(1, 1, {0xFF000000});
    for (HGDIOBJ bad : {static_cast<HGDIOBJ>(nullptr), static_cast<HGDIOBJ>(m.dc), static_cast<HGDIOBJ>(icon),
                        reinterpret_cast<HGDIOBJ>(uintptr_t{COLOR_WINDOW + 1})}) {
        EXPECT_FALSE(DeleteObject(bad));
    }
    EXPECT_EQ(gdi::live_icon_count(), 1u);
    EXPECT_EQ(gdi::stale_delete_count(), 0u) << "none of them ever named a deleted object";
}

// A second delete of a brush or a font is counted, even once its slot holds a newer object;
// failed deletes of live objects (a selected brush) are not.
TEST_F(ObjectsTest, DeletingADeletedObjectIsCounted) {
    MemoryDc m(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(4, 4, 4));
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(m.dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(gdi::stale_delete_count(), 0u);
    SelectObject(m.dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    HBRUSH newer = CreateSolidBrush(RGB(5, 5, 5));  // may take the deleted brush's slot
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(gdi::stale_delete_count(), 2u);
    EXPECT_TRUE(DeleteObject(newer));
    EXPECT_EQ(gdi::stale_delete_count(), 2u);
    gdi::reset_objects();
    EXPECT_EQ(gdi::stale_delete_count(), 0u);
}

struct StockCase {
    const char* name;
    int index;
    HandleKind kind;
};

class StockTest : public GdiTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockTest, StockObjectsHaveTheirKindAndStayTheSame) {
    HGDIOBJ first = GetStockObject(GetParam().index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(handle_kind_of(first), static_cast<uint32_t>(GetParam().kind));
    EXPECT_EQ(GetStockObject(GetParam().index), first);
}

INSTANTIATE_TEST_SUITE_P(Objects, StockTest,
                         ::testing::Values(StockCase{"white_brush", WHITE_BRUSH, HandleKind::Brush},
                                           StockCase{"ltgray_brush", LTGRAY_BRUSH, HandleKind::Brush},
                                           StockCase{"gray_brush", GRAY_BRUSH, HandleKind::Brush},
                                           StockCase{"dkgray_brush", DKGRAY_BRUSH, HandleKind::Brush},
                                           StockCase{"black_brush", BLACK_BRUSH, HandleKind::Brush},
                                           StockCase{"null_brush", NULL_BRUSH, HandleKind::Brush},
                                           StockCase{"white_pen", WHITE_PEN, HandleKind::Pen},
                                           StockCase{"black_pen", BLACK_PEN, HandleKind::Pen},
                                           StockCase{"null_pen", NULL_PEN, HandleKind::Pen},
                                           StockCase{"system_font", SYSTEM_FONT, HandleKind::Font},
                                           StockCase{"default_gui_font", DEFAULT_GUI_FONT, HandleKind::Font}),
                         NameField());

TEST_F(ObjectsTest, UnknownStockIndexGivesNull) {
    for (int index : {-1, 9, 14, 99})
        EXPECT_EQ(GetStockObject(index), nullptr) << index;
}

TEST_F(ObjectsTest, GetObjectDescribesBrushes) {
    LOGBRUSH lb{};
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    EXPECT_EQ(GetObjectA(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    EXPECT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
    EXPECT_EQ(GetObjectA(GetStockObject(GRAY_BRUSH), sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetObjectA(brush, 0, nullptr), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(GetObjectA(brush, 2, &lb), 0);
}

TEST_F(ObjectsTest, GetObjectDescribesFonts) {
    LOGFONTA in{};
    in.lfHeight = -13;
    in.lfWeight = FW_BOLD;
    in.lfItalic = 1;
    std::strcpy(in.lfFaceName, "Segoe UI");
    HFONT font = CreateFontIndirectA(&in);
    LOGFONTA out{};
    EXPECT_EQ(GetObjectA(font, sizeof(out), &out), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(out.lfHeight, -13);
    EXPECT_EQ(out.lfWeight, FW_BOLD);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_STREQ(out.lfFaceName, "Segoe UI");
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(out), &out), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(out.lfHeight, -11);
    EXPECT_STREQ(out.lfFaceName, "MS Shell Dlg");
    DeleteObject(font);
    EXPECT_EQ(GetObjectA(font, sizeof(out), &out), 0);
}

struct SysColorCase {
    const char* name;
    int index;
    COLORREF color;
};

class SysColorTest : public GdiTest, public ::testing::WithParamInterface<SysColorCase> {};

TEST_P(SysColorTest, ColorsAndBrushesComeFromThePalette) {
    EXPECT_EQ(GetSysColor(GetParam().index), GetParam().color);
    LOGBRUSH lb{};
    ASSERT_GT(GetObjectA(GetSysColorBrush(GetParam().index), sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Palette, SysColorTest,
    ::testing::Values(SysColorCase{"color_btnface", COLOR_BTNFACE, RGB(236, 233, 216)},
                      SysColorCase{"color_btnhighlight", COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
                      SysColorCase{"color_btnshadow", COLOR_BTNSHADOW, RGB(172, 168, 153)},
                      SysColorCase{"color_3ddkshadow", COLOR_3DDKSHADOW, RGB(113, 111, 100)},
                      SysColorCase{"color_window", COLOR_WINDOW, RGB(255, 255, 255)},
                      SysColorCase{"color_windowtext", COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                      SysColorCase{"color_highlight", COLOR_HIGHLIGHT, RGB(49, 106, 197)},
                      SysColorCase{"color_highlighttext", COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
                      SysColorCase{"color_graytext", COLOR_GRAYTEXT, RGB(172, 168, 153)},
                      SysColorCase{"color_activecaption", COLOR_ACTIVECAPTION, RGB(0, 84, 227)},
                      SysColorCase{"color_gradientactivecaption", COLOR_GRADIENTACTIVECAPTION, RGB(61, 149, 255)},
                      SysColorCase{"color_inactivecaption", COLOR_INACTIVECAPTION, RGB(122, 150, 223)},
                      SysColorCase{"color_captiontext", COLOR_CAPTIONTEXT, RGB(255, 255, 255)}),
    NameField());

TEST_F(ObjectsTest, OutOfRangeSystemColors) {
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(200), 0u);
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

TEST_F(ObjectsTest, ResetFreesWhatWasMadeAndKeepsStockObjects) {
    HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
    HBRUSH made = CreateSolidBrush(0);
    CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    gdi::create_icon(1, 1, {0});
    gdi::reset_objects();
    EXPECT_EQ(gdi::live_brush_count(), 0u);
    EXPECT_EQ(gdi::live_font_count(), 0u);
    EXPECT_EQ(gdi::live_icon_count(), 0u);
    EXPECT_FALSE(DeleteObject(made));
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), stock);
}

}  // namespace
}  // namespace plat
