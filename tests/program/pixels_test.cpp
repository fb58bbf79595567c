// What a person sees of the main window: the header band and its text, the panes inside their
// sunken edges, the focus look on the color button, and colors taken from the settings at paint.
#include <algorithm>

#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

using PixelsTest = ProgramTest;

RECT ScreenRectOf(HWND hwnd) {
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    return rect;
}

// The smallest rectangle holding every header pixel that is not the background.
RECT InkBounds(const Screen& screen, RECT area, COLORREF background) {
    RECT ink = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (screen.pixel(x, y) != background) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    return ink;
}

void ExpectHeaderIn(const Screen& s, COLORREF background, COLORREF text) {
    EXPECT_EQ(WindowText(g_hHeader), kInstruction);
    EXPECT_EQ(ClientPixel(s, 3, 3), background);
    EXPECT_EQ(ClientPixel(s, 788, 76), background);
    RECT band = ScreenRectOf(g_hHeader);
    EXPECT_GT(CountPixels(s, band, text), 30);
    RECT ink = InkBounds(s, band, background);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (band.left + band.right) / 2.0, 4.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (band.top + band.bottom) / 2.0, 4.0);
    EXPECT_GT(ink.right - ink.left, 200);
}

// Dark text (19, 22, 39) on the default main color, centred in the 80-pixel band.
TEST_F(PixelsTest, HeaderShowsTheInstructionInTheComplementOfTheMainColor) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) { ExpectHeaderIn(s, kDefaultMain, RGB(19, 22, 39)); }})));
}

struct MainColorCase {
    const char* name;
    ColorTriple color;
    COLORREF background, text;
};

const MainColorCase kMainColorCases[] = {
    {"black", {0, 0, 0}, RGB(0, 0, 0), RGB(255, 255, 255)},
    {"navy", {0, 0, 128}, RGB(0, 0, 128), RGB(255, 255, 127)},
    {"wrapped_components", {300, -1, 256}, RGB(44, 255, 0), RGB(211, 0, 255)},
};

class MainColorTest : public ProgramTest, public ::testing::WithParamInterface<MainColorCase> {};

// Every paint reads the setting afresh, for the client area and for the header.
TEST_P(MainColorTest, RepaintsTheBandAndHeaderInTheNewColor) {
    const MainColorCase& c = GetParam();
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
                                             g_mainColor = c.color;
                                             InvalidateRect(g_hMainWnd, NULL, TRUE);
                                         },
                                         [&](Screen& s) {
                                             EXPECT_EQ(ClientPixel(s, 300, 500), c.background);
                                             EXPECT_EQ(ClientPixel(s, 199, 300), c.background);
                                             ExpectHeaderIn(s, c.background, c.text);
                                         }})));
}

INSTANTIATE_TEST_SUITE_P(Colors, MainColorTest, ::testing::ValuesIn(kMainColorCases), CaseName<MainColorCase>);

void ExpectPaneInsideEdges(const Screen& s, HWND pane, COLORREF color) {
    Box b = ChildBox(pane);
    const POINT inside[] = {
        {b.x + 2, b.y + 2}, {b.x + b.width - 3, b.y + b.height - 3}, {b.x + b.width / 2, b.y + b.height / 2}};
    for (POINT p : inside)
        EXPECT_EQ(ClientPixel(s, p.x, p.y), color) << p.x << "," << p.y;
    // The sunken edge's top and left sides are shadows; its outer bottom-right may be white.
    const POINT edge[] = {{b.x, b.y + b.height / 2},
                          {b.x + 1, b.y + b.height / 2},
                          {b.x + b.width / 2, b.y},
                          {b.x + b.width / 2, b.y + 1}};
    for (POINT p : edge)
        EXPECT_NE(ClientPixel(s, p.x, p.y), color) << p.x << "," << p.y;
}

TEST_F(PixelsTest, PanesFillInsideTheirSunkenEdges) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) {
        EXPECT_EQ(GetWindowLongA(g_hLeftPane, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
        ExpectPaneInsideEdges(s, g_hLeftPane, kWhite);
        ExpectPaneInsideEdges(s, g_hRightPane, kWhite);
    }})));
}

struct PaneColorCase {
    const char* name;
    ColorTriple left, right;
    COLORREF left_paint, right_paint;
};

const PaneColorCase kPaneColorCases[] = {
    {"left_blue_right_kept", {0, 0, 255}, {255, 255, 255}, RGB(0, 0, 255), kWhite},
    {"low_byte_only_paints_black", {256, 0, 0}, {255, 255, 255}, RGB(0, 0, 0), kWhite},
    {"right_wrapped", {255, 255, 255}, {-1, 300, 0}, kWhite, RGB(255, 44, 0)},
};

class PaneColorTest : public ProgramTest, public ::testing::WithParamInterface<PaneColorCase> {};

// The panes read their settings at every paint; the class brushes keep the start-up white.
TEST_P(PaneColorTest, PaintsEachPaneInItsOwnSetting) {
    const PaneColorCase& c = GetParam();
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
                                             g_leftColor = c.left;
                                             g_rightColor = c.right;
                                             InvalidateRect(g_hLeftPane, NULL, TRUE);
                                             InvalidateRect(g_hRightPane, NULL, TRUE);
                                         },
                                         [&](Screen& s) {
                                             ExpectPaneInsideEdges(s, g_hLeftPane, c.left_paint);
                                             ExpectPaneInsideEdges(s, g_hRightPane, c.right_paint);
                                             EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
                                         }})));
}

INSTANTIATE_TEST_SUITE_P(Colors, PaneColorTest, ::testing::ValuesIn(kPaneColorCases), CaseName<PaneColorCase>);

TEST_F(PixelsTest, ColorButtonShowsTheFocusLookAtStartUp) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) {
        EXPECT_EQ(WindowText(g_hCloseButton), "Close");
        EXPECT_EQ(WindowText(g_hColorButton), "Click To Change Window Color");
        EXPECT_TRUE(ShowsFocusLook(s, g_hColorButton));
        EXPECT_FALSE(ShowsFocusLook(s, g_hCloseButton));
        // The program only simulates the focus: the keyboard stays with the main window.
        EXPECT_NE(GetFocus(), g_hColorButton);
        RECT caption = ScreenRectOf(g_hColorButton);
        EXPECT_GT(CountPixels(s, caption, GetSysColor(COLOR_BTNTEXT)), 20);
    }})));
}

}  // namespace
