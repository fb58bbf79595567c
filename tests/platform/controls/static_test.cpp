// The "Static" control: how its style picks the text layout, and what it shows on the headless
// screen in the colors its parent gives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "control_fixture.h"
#include "controls/static_control.h"

namespace {

using controls_test::ControlTest;
using plat::controls::static_text_format;

struct FormatCase {
    DWORD style;
    UINT expected;
};

TEST(StaticTextFormat, StyleMapsToDrawTextFormat) {
    const FormatCase cases[] = {
        {SS_LEFT, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_RIGHT, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS},
        {SS_LEFT | SS_NOPREFIX, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX},
        {SS_RIGHT | SS_ENDELLIPSIS, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS | DT_END_ELLIPSIS},
        // The header of the program's main window.
        {SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS,
         DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS},
        // Window styles and SS_NOTIFY do not change the layout.
        {SS_LEFT | SS_NOTIFY | WS_CHILD | WS_VISIBLE | WS_GROUP, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(static_text_format(c.style), c.expected) << std::hex << "style 0x" << c.style;
    }
}

constexpr COLORREF kText = RGB(0, 0, 255);
constexpr COLORREF kBack = RGB(255, 255, 0);
constexpr COLORREF kFill = RGB(255, 0, 0);

class StaticTest : public ControlTest {
protected:
    void use_parent_colors() {
        log_.static_brush = CreateSolidBrush(kFill);
        log_.static_text = kText;
        log_.static_back = kBack;
    }
};

TEST_F(StaticTest, ParentBrushFillsAndDcColorsDrawTheText) {
    use_parent_colors();
    make("Static", "Hello", SS_LEFT, 10, 10, 200, 40);
    pump();
    EXPECT_EQ(screen().pixel(205, 45), kFill);
    RECT area{10, 10, 210, 50};
    EXPECT_GT(count_of(kText, area), 10);
    EXPECT_GT(count_of(kBack, area), 10);  // the text cells in the DC's background color
    EXPECT_EQ(screen().pixel(5, 5), controls_test::kParentColor);
}

TEST_F(StaticTest, NoBrushFromParentGivesTheDefaultColors) {
    make("Static", "Hello", SS_LEFT, 10, 10, 200, 40);
    pump();
    EXPECT_EQ(screen().pixel(205, 45), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(count_of(GetSysColor(COLOR_WINDOWTEXT), RECT{10, 10, 210, 50}), 10);
}

// Horizontal placement of a short text in a wide control, as the gap left of the text minus the
// gap right of it.
TEST_F(StaticTest, AlignmentStylesPlaceTheText) {
    use_parent_colors();
    struct Case {
        DWORD style;
        int min_balance, max_balance;
    };
    const Case cases[] = {{SS_LEFT, -300, -260}, {SS_CENTER, -4, 4}, {SS_RIGHT, 260, 300}};
    for (int i = 0; i < 3; ++i)
        make("Static", "Hi", cases[i].style, 20, 10 + 40 * i, 300, 30);
    pump();
    for (int i = 0; i < 3; ++i) {
        RECT area{20, 10 + 40 * i, 320, 40 + 40 * i};
        RECT text = bounds_of(kText, area);
        ASSERT_FALSE(IsRectEmpty(&text)) << cases[i].style;
        int balance = (text.left - area.left) - (area.right - text.right);
        EXPECT_GE(balance, cases[i].min_balance) << cases[i].style;
        EXPECT_LE(balance, cases[i].max_balance) << cases[i].style;
    }
}

TEST_F(StaticTest, CenterImageCentresOneLineVertically) {
    use_parent_colors();
    make("Static", "Centred", SS_CENTER | SS_CENTERIMAGE, 0, 0, 300, 80);
    make("Static", "Top", SS_CENTER, 0, 100, 300, 80);
    pump();
    RECT centred = bounds_of(kText, RECT{0, 0, 300, 80});
    RECT top = bounds_of(kText, RECT{0, 100, 300, 180});
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 40, 4);
    EXPECT_LT(top.top - 100, 8);
}

TEST_F(StaticTest, LongTextWrapsAtWordsUnlessCentredAsAnImage) {
    use_parent_colors();
    const char* text = "one two three four five six";
    make("Static", text, SS_LEFT, 0, 0, 70, 120);
    make("Static", text, SS_LEFT | SS_CENTERIMAGE, 100, 0, 70, 120);
    pump();
    RECT wrapped = bounds_of(kText, RECT{0, 0, 70, 120});
    RECT single = bounds_of(kText, RECT{100, 0, 170, 120});
    EXPECT_GT(wrapped.bottom - wrapped.top, 30);
    EXPECT_LT(single.bottom - single.top, 20);
}

TEST_F(StaticTest, AmpersandIsAMnemonicUnlessNoPrefix) {
    use_parent_colors();
    make("Static", "&&&File", SS_LEFT, 0, 0, 200, 30);
    make("Static", "&&&File", SS_LEFT | SS_NOPREFIX, 0, 40, 200, 30);
    pump();
    RECT mnemonic = bounds_of(kText, RECT{0, 0, 200, 30});
    RECT literal = bounds_of(kText, RECT{0, 40, 200, 70});
    // "&File" (the F a mnemonic) against "&&&File" in full.
    EXPECT_LT(mnemonic.right - mnemonic.left, literal.right - literal.left);
}

TEST_F(StaticTest, SetTextStoresAndRepaints) {
    use_parent_colors();
    HWND label = make("Static", "", SS_LEFT, 10, 10, 200, 40);
    pump();
    RECT area{10, 10, 210, 50};
    EXPECT_EQ(count_of(kText, area), 0);
    EXPECT_TRUE(SetWindowTextA(label, "Changed"));
    pump();
    EXPECT_GT(count_of(kText, area), 10);
    char buffer[32] = {};
    EXPECT_EQ(GetWindowTextA(label, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Changed");
    EXPECT_EQ(SendMessageA(label, WM_GETTEXTLENGTH, 0, 0), 7);
}

TEST_F(StaticTest, DisabledDrawsGrayTextAndEnablingRepaints) {
    use_parent_colors();
    HWND label = make("Static", "Hello", SS_LEFT, 10, 10, 200, 40);
    RECT area{10, 10, 210, 50};
    EnableWindow(label, FALSE);
    pump();
    EXPECT_EQ(count_of(kText, area), 0);
    EXPECT_GT(count_of(GetSysColor(COLOR_GRAYTEXT), area), 10);
    EnableWindow(label, TRUE);
    pump();
    EXPECT_GT(count_of(kText, area), 10);
}

struct HitCase {
    DWORD style;
    LRESULT expected;
};

TEST_F(StaticTest, HitTestIsTransparentUnlessNotify) {
    const HitCase cases[] = {
        {SS_LEFT, HTTRANSPARENT}, {SS_CENTER | SS_CENTERIMAGE, HTTRANSPARENT}, {SS_LEFT | SS_NOTIFY, HTCLIENT}};
    for (const HitCase& c : cases) {
        HWND label = make("Static", "x", c.style, 10, 10, 100, 20);
        EXPECT_EQ(SendMessageA(label, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), c.expected) << c.style;
        DestroyWindow(label);
    }
}

TEST_F(StaticTest, ClickGoesToTheWindowBeneath) {
    make("Static", "Label", SS_LEFT, 10, 10, 200, 40);
    screen().click(50, 30);
    pump();
    ASSERT_EQ(log_.clicks.size(), 1u);
    EXPECT_EQ(log_.clicks[0].x, 50);
    EXPECT_EQ(log_.clicks[0].y, 30);
}

TEST_F(StaticTest, DialogCodeIsStatic) {
    HWND label = make("Static", "x", SS_LEFT, 0, 0, 10, 10);
    EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, SetFontIsKeptAndDrawsTheText) {
    use_parent_colors();
    HWND small = make("Static", "Hello", SS_LEFT, 0, 0, 300, 60);
    HWND large = make("Static", "Hello", SS_LEFT, 0, 100, 300, 60);
    EXPECT_EQ(SendMessageA(large, WM_GETFONT, 0, 0), 0);  // the system font
    HFONT font = CreateFontA(-36, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    ASSERT_NE(font, nullptr);
    SendMessageA(large, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(large, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    pump();
    RECT small_text = bounds_of(kText, RECT{0, 0, 300, 60});
    RECT large_text = bounds_of(kText, RECT{0, 100, 300, 160});
    EXPECT_GT(large_text.bottom - large_text.top, 2 * (small_text.bottom - small_text.top) - 4);
    DestroyWindow(small);
    DestroyWindow(large);
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
