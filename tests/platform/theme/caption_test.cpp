#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/icon.h"
#include "memory_dc.h"
#include "test_output.h"
#include "theme/theme.h"

namespace plat::theme {
namespace {

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;

using testing_gdi::palette::kFace;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kActive = RGB(0, 84, 227);
constexpr COLORREF kActiveEnd = RGB(61, 149, 255);
constexpr COLORREF kInactive = RGB(122, 150, 223);
constexpr COLORREF kGray = RGB(172, 168, 153);
constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

CaptionLook main_look(int width) {
    CaptionLook look;
    look.window_width = width;
    look.style = kMainStyle;
    look.title = "Vandrell window with dynamic color changing";
    look.icon = gdi::default_application_icon();
    return look;
}

using CaptionTest = GdiTest;

TEST_F(CaptionTest, ActiveCaptionIsAGradientWithWhiteBoldTitle) {
    MemoryDc m(400, 40);
    CaptionLook look = main_look(400);
    paint_caption(m.dc, look);
    CaptionParts parts = caption_parts(400, kMainStyle, 0);
    EXPECT_EQ(m.at(parts.caption.left, parts.caption.bottom - 1), kActive);
    COLORREF end = m.at(parts.caption.right - 1, parts.caption.top);
    EXPECT_EQ(end, kActiveEnd);
    EXPECT_GT(m.count_near(kWhite, parts.title, 20), 30);     // title ink
    EXPECT_EQ(m.count(kWhite, RECT{0, 0, 400, 4}), 400 * 4);  // nothing above the band
    // The icon's pixels are the scaled default icon, blended on the band.
    EXPECT_NE(m.at(parts.icon.left + 8, parts.icon.top + 8), kActive);
}

TEST_F(CaptionTest, InactiveCaptionUsesTheInactiveColors) {
    MemoryDc m(400, 40);
    CaptionLook look = main_look(400);
    look.active = false;
    paint_caption(m.dc, look);
    CaptionParts parts = caption_parts(400, kMainStyle, 0);
    EXPECT_EQ(m.at(parts.caption.left, parts.caption.bottom - 1), kInactive);
    EXPECT_GT(m.count_near(RGB(216, 228, 248), parts.title, 20), 30);
}

TEST_F(CaptionTest, BoxesShowTheirGlyphs) {
    MemoryDc m(400, 40);
    paint_caption(m.dc, main_look(400));
    CaptionParts parts = caption_parts(400, kMainStyle, 0);
    for (const RECT& box : {parts.close_box, parts.maximize_box, parts.minimize_box}) {
        EXPECT_EQ(m.at(box.left + 10, box.top + 3), kFace);
        EXPECT_GE(m.count(kBlack, box), 6);
    }
    // The close glyph's diagonals cross at the centre.
    EXPECT_EQ(m.at(parts.close_box.left + 10, parts.close_box.top + 10), kBlack);
}

TEST_F(CaptionTest, MissingBoxIsGreyedWhenOnlyOneIsAskedFor) {
    MemoryDc m(400, 40);
    CaptionLook look = main_look(400);
    look.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    paint_caption(m.dc, look);
    CaptionParts parts = caption_parts(400, look.style, 0);
    EXPECT_EQ(m.count(kBlack, parts.maximize_box), 0);
    EXPECT_GT(m.count(kGray, parts.maximize_box), 10);
    EXPECT_GT(m.count(kBlack, parts.minimize_box), 6);
}

// The pixels of one box as painted for a look.
std::vector<COLORREF> box_pixels(const CaptionLook& look, const RECT& box) {
    MemoryDc m(look.window_width, 40);
    paint_caption(m.dc, look);
    std::vector<COLORREF> out;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x)
            out.push_back(m.at(x, y));
    }
    return out;
}

TEST_F(CaptionTest, PressedBoxLooksSunkenAndOthersStayTheSame) {
    CaptionLook look = main_look(400);
    CaptionParts parts = caption_parts(400, kMainStyle, 0);
    CaptionLook pressed = look;
    pressed.pressed = CaptionBox::Close;
    EXPECT_NE(box_pixels(look, parts.close_box), box_pixels(pressed, parts.close_box));
    EXPECT_EQ(box_pixels(look, parts.minimize_box), box_pixels(pressed, parts.minimize_box));
    std::vector<COLORREF> sunken = box_pixels(pressed, parts.close_box);
    EXPECT_EQ(sunken.front(), RGB(113, 111, 100));  // dark top-left instead of light
}

TEST_F(CaptionTest, MaximizedWindowShowsTheRestoreGlyph) {
    CaptionLook look = main_look(400);
    CaptionLook maximized = look;
    maximized.maximized = true;
    CaptionParts parts = caption_parts(400, kMainStyle, 0);
    EXPECT_NE(box_pixels(look, parts.maximize_box), box_pixels(maximized, parts.maximize_box));
    maximized.pressed = CaptionBox::Maximize;
    EXPECT_EQ(box_pixels(maximized, parts.maximize_box).front(), RGB(113, 111, 100));
}

// A minimised window's first box restores it: it shows the restore glyph, enabled even when the
// style asks for no minimise box, and pressing it sinks that box alone.
TEST_F(CaptionTest, MinimizedWindowsFirstBoxIsARestoreBox) {
    CaptionLook maximized = main_look(160);
    maximized.maximized = true;
    for (DWORD boxes : {DWORD{WS_MINIMIZEBOX | WS_MAXIMIZEBOX}, DWORD{WS_MAXIMIZEBOX}}) {
        CaptionLook minimized = main_look(160);
        minimized.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZE | boxes;
        CaptionParts parts = caption_parts(160, minimized.style, 0);
        EXPECT_EQ(box_pixels(minimized, parts.minimize_box), box_pixels(maximized, parts.maximize_box)) << boxes;
        CaptionLook pressed = minimized;
        pressed.pressed = CaptionBox::Restore;
        EXPECT_EQ(box_pixels(pressed, parts.minimize_box).front(), RGB(113, 111, 100)) << boxes;
        EXPECT_EQ(box_pixels(pressed, parts.maximize_box), box_pixels(minimized, parts.maximize_box)) << boxes;
    }
}

TEST_F(CaptionTest, NoCaptionStylePaintsNothing) {
    MemoryDc m(100, 40);
    CaptionLook look = main_look(100);
    look.style = WS_POPUP | WS_BORDER;
    paint_caption(m.dc, look);
    EXPECT_EQ(m.ink_box().right, 0);
}

TEST_F(CaptionTest, FrameOfACaptionedWindowIsFourPixelsOfRaisedFace) {
    MemoryDc m(50, 60, RGB(0, 0, 200));
    paint_frame(m.dc, 50, 60, kMainStyle, WS_EX_CLIENTEDGE, true);
    EXPECT_EQ(m.at(0, 30), RGB(241, 239, 226));
    EXPECT_EQ(m.at(1, 30), kWhite);
    EXPECT_EQ(m.at(2, 30), kFace);
    EXPECT_EQ(m.at(3, 30), kFace);
    EXPECT_EQ(m.at(49, 30), RGB(113, 111, 100));
    EXPECT_EQ(m.at(4, 40), kGray);                // the client edge just inside the frame
    EXPECT_EQ(m.at(25, 31), RGB(113, 111, 100));  // its inner top line
    EXPECT_EQ(m.at(25, 45), RGB(0, 0, 200));      // the client area is left alone
}

TEST_F(CaptionTest, BorderOnlyFrameIsOneBlackPixel) {
    MemoryDc m(20, 20, RGB(0, 0, 200));
    paint_frame(m.dc, 20, 20, WS_CHILD | WS_BORDER, 0, true);
    EXPECT_EQ(m.at(0, 10), kBlack);
    EXPECT_EQ(m.at(19, 10), kBlack);
    EXPECT_EQ(m.at(1, 10), RGB(0, 0, 200));
}

bool save_png(const Surface& s, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = s.row(y)[x];
            size_t at = static_cast<size_t>(x) * 3;
            row[at] = static_cast<png_byte>(p >> 16);
            row[at + 1] = static_cast<png_byte>(p >> 8);
            row[at + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// One picture of every part, written next to the test binary for a person to look at.
TEST_F(CaptionTest, ScreenshotOfTheThemeParts) {
    MemoryDc m(420, 240, kFace);
    paint_frame(m.dc, 420, 240, kMainStyle, 0, true);
    paint_caption(m.dc, main_look(420));
    CaptionLook inactive = main_look(300);
    inactive.active = false;
    inactive.maximized = true;
    inactive.pressed = CaptionBox::Close;
    gdi::set_dc_target(m.dc, gdi::DcTarget{&m.surface, {60, 40}, {60, 40, 360, 80}, nullptr});
    paint_caption(m.dc, inactive);
    gdi::set_dc_target(m.dc, gdi::DcTarget{&m.surface, {0, 0}, {0, 0, 420, 240}, nullptr});
    const PushState states[] = {PushState::Normal, PushState::Pressed, PushState::Disabled};
    for (int i = 0; i < 3; ++i) {
        RECT face = paint_button_face(m.dc, RECT{20 + i * 90, 90, 100 + i * 90, 116}, states[i], i == 0);
        SetBkMode(m.dc, TRANSPARENT);
        SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(m.dc, states[i] == PushState::Disabled ? kGray : kBlack);
        DrawTextA(m.dc, "&Close", -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == 0) paint_focus_rect(m.dc, RECT{24, 94, 96, 112});
    }
    const Arrow arrows[] = {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            paint_arrow_button(m.dc, RECT{20 + i * 60 + j * 18, 130, 37 + i * 60 + j * 18, 147}, arrows[i], states[j]);
    }
    paint_scroll_track(m.dc, RECT{300, 130, 317, 220}, false);
    paint_scroll_thumb(m.dc, RECT{300, 150, 317, 180});
    paint_scroll_track(m.dc, RECT{320, 130, 337, 220}, true);
    paint_client_edge(m.dc, RECT{20, 160, 280, 220});
    RECT inside{22, 162, 278, 218};
    FillRect(m.dc, &inside, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    SetTextColor(m.dc, kBlack);
    DrawTextA(m.dc, "Changing the RGB values will change the color of the windows", -1, &inside, DT_WORDBREAK);
    ASSERT_TRUE(save_png(m.surface, TestOutputPath("theme_parts.png")));
}

}  // namespace
}  // namespace plat::theme
