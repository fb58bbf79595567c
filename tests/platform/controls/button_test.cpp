// Push buttons: the looks a person sees, the click rules of the mouse and the Space bar, the
// focus look (also when WM_SETFOCUS is sent without moving the focus) and the button messages.
#include <windows.h>

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "controls/button.h"

namespace {

using controls_test::ControlTest;
using plat::theme::PushState;

// --- Pure parts ----------------------------------------------------------------------------

TEST(ButtonPushState, DisabledWinsOverPressed) {
    struct Case {
        bool enabled, pressed;
        PushState expected;
    };
    const Case cases[] = {{true, false, PushState::Normal},
                          {true, true, PushState::Pressed},
                          {false, false, PushState::Disabled},
                          {false, true, PushState::Disabled}};
    for (const Case& c : cases) {
        EXPECT_EQ(plat::controls::button_push_state(c.enabled, c.pressed), c.expected) << c.enabled << " " << c.pressed;
    }
}

TEST(ButtonStyle, DefaultAndSetStyle) {
    EXPECT_TRUE(plat::controls::button_is_default(WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON));
    EXPECT_FALSE(plat::controls::button_is_default(WS_CHILD | BS_PUSHBUTTON));
    // Another button type whose bits include the default push button's: the type is compared whole.
    EXPECT_FALSE(plat::controls::button_is_default(0x0003));
    struct Case {
        DWORD style;
        WPARAM new_style;
        DWORD expected;
    };
    const Case cases[] = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, BS_PUSHBUTTON, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {WS_CHILD | WS_TABSTOP, BS_DEFPUSHBUTTON, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON},
        // Window style bits in wParam cannot reach the window style.
        {WS_CHILD, WS_DISABLED | BS_DEFPUSHBUTTON, WS_CHILD | BS_DEFPUSHBUTTON},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::controls::button_style_after_setstyle(c.style, c.new_style), c.expected) << std::hex << c.style;
    }
}

TEST(ButtonFocusRect, LiesInsideTheContent) {
    RECT focus = plat::controls::button_focus_rect(RECT{3, 3, 77, 23});
    EXPECT_EQ(focus.left, 4);
    EXPECT_EQ(focus.top, 4);
    EXPECT_EQ(focus.right, 76);
    EXPECT_EQ(focus.bottom, 22);
}

// --- On the screen -------------------------------------------------------------------------

constexpr int kX = 20, kY = 20, kW = 100, kH = 30;

class ButtonTest : public ControlTest {
protected:
    HWND make_button(DWORD style = BS_PUSHBUTTON, const char* text = "OK", int id = 7) {
        return make("Button", text, style | WS_TABSTOP, kX, kY, kW, kH, id);
    }
    size_t clicks() const { return log_.commands.size(); }
    static int brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
    COLORREF at(int dx, int dy) { return screen().pixel(kX + dx, kY + dy); }
    RECT button_area() const { return RECT{kX, kY, kX + kW, kY + kH}; }
};

TEST_F(ButtonTest, NormalLookIsRaised) {
    make_button();
    pump();
    EXPECT_GT(brightness(at(0, 0)), brightness(at(kW - 1, kH - 1)));
    EXPECT_GT(brightness(at(1, 1)), brightness(at(kW - 2, kH - 2)));
    EXPECT_EQ(at(6, kH / 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(count_of(GetSysColor(COLOR_BTNTEXT), button_area()), 5);  // the caption
}

TEST_F(ButtonTest, PressedLookWhileThePointerIsOverIt) {
    HWND button = make_button();
    screen().move_mouse(kX + 50, kY + 15);
    screen().press();
    pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_LE(brightness(at(0, 0)), brightness(at(kW - 1, kH - 1)));  // no longer raised
    screen().move_mouse(kX + 200, kY + 15);
    pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_GT(brightness(at(0, 0)), brightness(at(kW - 1, kH - 1)));
    screen().release();
    pump();
}

TEST_F(ButtonTest, DefaultButtonHasADarkBorder) {
    make_button(BS_DEFPUSHBUTTON);
    make("Button", "OK", BS_PUSHBUTTON, kX, kY + 50, kW, kH);
    pump();
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // The default button's outermost ring is dark on all four sides.
    EXPECT_LT(brightness(at(0, 0)), brightness(GetSysColor(COLOR_BTNFACE)));
    EXPECT_LT(brightness(at(kW / 2, 0)), brightness(GetSysColor(COLOR_BTNFACE)));
    EXPECT_LE(brightness(at(0, kH / 2)), brightness(dark));
    // Inside it the face is raised as a plain button's.
    EXPECT_GT(brightness(at(1, 1)), brightness(at(kW - 2, kH - 2)));
    EXPECT_NE(at(0, 0), screen().pixel(kX, kY + 50));
}

// The focus rectangle is dotted: some pixels of the ring inside the bevel change, the centre
// of the face does not.
TEST_F(ButtonTest, DirectSetFocusShowsTheFocusLookAndKillFocusRemovesIt) {
    HWND focused = make_button(BS_PUSHBUTTON, "");
    HWND plain = make("Button", "", BS_PUSHBUTTON, kX, kY + 50, kW, kH);
    SendMessageA(focused, WM_SETFOCUS, 0, 0);
    pump();
    EXPECT_NE(GetFocus(), focused);  // only the look changed
    EXPECT_EQ(SendMessageA(focused, BM_GETSTATE, 0, 0) & BST_FOCUS, BST_FOCUS);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differing += at(x, y) != screen().pixel(kX + x, kY + 50 + y);
    EXPECT_GT(differing, 20);
    EXPECT_EQ(at(kW / 2, kH / 2), GetSysColor(COLOR_BTNFACE));

    SendMessageA(focused, WM_KILLFOCUS, 0, 0);
    pump();
    EXPECT_EQ(SendMessageA(focused, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(at(x, y), screen().pixel(kX + x, kY + 50 + y)) << x << "," << y;
    (void)plain;
}

TEST_F(ButtonTest, DisabledLookHasGrayCaption) {
    HWND button = make_button(BS_PUSHBUTTON, "Close");
    EnableWindow(button, FALSE);
    pump();
    EXPECT_EQ(count_of(GetSysColor(COLOR_BTNTEXT), RECT{kX + 3, kY + 3, kX + kW - 3, kY + kH - 3}), 0);
    EXPECT_GT(count_of(GetSysColor(COLOR_GRAYTEXT), button_area()), 5);
    EnableWindow(button, TRUE);
    pump();
    EXPECT_GT(count_of(GetSysColor(COLOR_BTNTEXT), button_area()), 5);
}

// --- Clicks --------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    std::vector<POINT> path;  // pointer positions after the press, relative to the button
    POINT release;
    size_t clicks;
};

TEST_F(ButtonTest, ClickOnlyWhenReleasedOverTheButton) {
    const PressCase cases[] = {
        {"release inside", {}, {50, 15}, 1},
        {"release outside", {}, {150, 15}, 0},
        {"out and back in", {{150, 15}, {60, 10}}, {60, 10}, 1},
        {"in, then out", {{60, 10}, {-5, 10}}, {-5, 10}, 0},
        {"release on the bottom edge", {}, {50, kH - 1}, 1},
        {"release just below", {}, {50, kH}, 0},
    };
    HWND button = make_button();
    for (const PressCase& c : cases) {
        log_.commands.clear();
        screen().move_mouse(kX + 50, kY + 15);
        screen().press();
        for (POINT p : c.path)
            screen().move_mouse(kX + p.x, kY + p.y);
        screen().move_mouse(kX + c.release.x, kY + c.release.y);
        screen().release();
        pump();
        ASSERT_EQ(clicks(), c.clicks) << c.name;
        if (c.clicks) {
            EXPECT_EQ(log_.commands[0].wParam, MAKEWPARAM(7, BN_CLICKED)) << c.name;
            EXPECT_EQ(log_.commands[0].from, button) << c.name;
        }
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.name;
    }
}

TEST_F(ButtonTest, PressGivesTheRealFocusAndCaptures) {
    HWND button = make_button();
    SetFocus(parent_);
    screen().move_mouse(kX + 10, kY + 10);
    screen().press();
    pump();
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_FOCUS, BST_FOCUS);
    screen().release();
    pump();
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, DoubleClickIsTwoPresses) {
    make_button();
    screen().double_click(kX + 50, kY + 15);
    pump();
    EXPECT_EQ(clicks(), 2u);
}

TEST_F(ButtonTest, DisabledButtonDoesNotClick) {
    HWND button = make_button();
    EnableWindow(button, FALSE);
    screen().click(kX + 50, kY + 15);
    SendMessageA(button, BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(clicks(), 0u);
}

struct CancelCase {
    const char* name;
    void (*cancel)(HWND button, HWND parent);
};

TEST_F(ButtonTest, LosingThePressOnTheWayCancelsTheClick) {
    const CancelCase cases[] = {
        {"WM_CANCELMODE", [](HWND b, HWND) { SendMessageA(b, WM_CANCELMODE, 0, 0); }},
        {"capture taken", [](HWND, HWND p) { SetCapture(p); }},
        {"capture released", [](HWND, HWND) { ReleaseCapture(); }},
        {"focus moved", [](HWND, HWND p) { SetFocus(p); }},
    };
    HWND button = make_button();
    for (const CancelCase& c : cases) {
        log_.commands.clear();
        screen().move_mouse(kX + 50, kY + 15);
        screen().press();
        pump();
        ASSERT_EQ(GetCapture(), button) << c.name;
        c.cancel(button, parent_);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.name;
        screen().release();
        pump();
        EXPECT_EQ(clicks(), 0u) << c.name;
        ReleaseCapture();
    }
}

// --- Keys ----------------------------------------------------------------------------------

TEST_F(ButtonTest, SpacePressesAndItsReleaseClicks) {
    HWND button = make_button();
    SetFocus(button);
    screen().key_down(VK_SPACE, " ");
    pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_EQ(clicks(), 0u);
    screen().key_up(VK_SPACE);
    pump();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, OtherKeysDoNotClick) {
    HWND button = make_button();
    SetFocus(button);
    screen().key(VK_RETURN);
    screen().key('A', "a");
    screen().key_up(VK_SPACE);  // a release without a press
    pump();
    EXPECT_EQ(clicks(), 0u);
}

// --- Messages ------------------------------------------------------------------------------

TEST_F(ButtonTest, BmClickClicksOnce) {
    HWND button = make_button();
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SetStateShowsPushedUntilCleared) {
    HWND button = make_button();
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED);
    EXPECT_LE(brightness(at(0, 0)), brightness(at(kW - 1, kH - 1)));
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), 0);
    EXPECT_GT(brightness(at(0, 0)), brightness(at(kW - 1, kH - 1)));
}

TEST_F(ButtonTest, SetStyleSwitchesTheDefaultLookAndDialogCode) {
    HWND button = make_button(BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    COLORREF plain_corner = (pump(), at(0, 0));
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_TYPEMASK),
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    pump();
    EXPECT_NE(at(0, 0), plain_corner);
    SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    pump();
    EXPECT_EQ(at(0, 0), plain_corner);
}

TEST_F(ButtonTest, TextAndFont) {
    HWND button = make_button(BS_PUSHBUTTON, "");
    EXPECT_TRUE(SetWindowTextA(button, "Close"));
    char buffer[16] = {};
    GetWindowTextA(button, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Close");
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), 0);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    pump();
    // The caption is centred: everything inside the bevel that is not the face.
    RECT caption = bounds_of(GetSysColor(COLOR_BTNFACE), RECT{kX + 4, kY + 4, kX + kW - 4, kY + kH - 4}, false);
    ASSERT_FALSE(IsRectEmpty(&caption));
    EXPECT_NEAR((caption.left + caption.right) / 2.0, kX + kW / 2.0, 2);
    EXPECT_NEAR((caption.top + caption.bottom) / 2.0, kY + kH / 2.0, 3);
    DestroyWindow(button);
    DeleteObject(font);
}

}  // namespace
