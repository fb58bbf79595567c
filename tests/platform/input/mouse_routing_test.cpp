// Where mouse input goes: the window under the pointer, capture, double clicks, disabled windows.
#include "input_fixture.h"

namespace input_test {
namespace {

using MouseRouting = InputTest;

TEST_F(MouseRouting, ClickGoesToTheWindowUnderThePointerInItsClientCoordinates) {
    HWND left = child(main_, 10, 20, 100, 50);
    HWND right = child(main_, 200, 20, 100, 50);
    struct Case {
        POINT screen;
        HWND expected;
        POINT client;
    } cases[] = {
        {{kMainClient.x + 15, kMainClient.y + 25}, left, {5, 5}},
        {{kMainClient.x + 109, kMainClient.y + 69}, left, {99, 49}},
        {{kMainClient.x + 110, kMainClient.y + 25}, main_, {110, 25}},
        {{kMainClient.x + 250, kMainClient.y + 40}, right, {50, 20}},
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().click(c.screen.x, c.screen.y);
        pump();
        auto downs = of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u) << c.screen.x;
        EXPECT_EQ(downs[0].hwnd, c.expected) << c.screen.x;
        EXPECT_EQ(point_of(downs[0].lParam).x, c.client.x);
        EXPECT_EQ(point_of(downs[0].lParam).y, c.client.y);
        EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
        ASSERT_EQ(of(WM_LBUTTONUP).size(), 1u);
        EXPECT_EQ(of(WM_LBUTTONUP)[0].wParam, 0u) << "the button is up by then";
    }
}

TEST_F(MouseRouting, TransparentChildPassesThePointToTheSiblingBeneathThenTheParent) {
    HWND beneath = child(main_, 0, 0, 100, 100);
    HWND over = child(main_, 0, 0, 200, 200);  // created later: above `beneath`
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    answers_.hit_test[over] = HTTRANSPARENT;
    struct Case {
        POINT client;
        HWND expected;
    } cases[] = {
        {{50, 50}, beneath},  // under both
        {{150, 150}, main_},  // only under the transparent one
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().click(kMainClient.x + c.client.x, kMainClient.y + c.client.y);
        pump();
        auto downs = of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, c.expected) << c.client.x;
        EXPECT_TRUE(messages_to(over, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    }
}

TEST_F(MouseRouting, StaticTextPassesClicksToItsParentUnlessItNotifies) {
    struct Case {
        DWORD style;
        bool parent_gets_it;
    } cases[] = {{0, true}, {SS_NOTIFY, false}};
    for (const Case& c : cases) {
        HWND label = child(main_, 0, 0, 200, 20, "Static", c.style);
        log_.clear();
        screen().click(kMainClient.x + 10, kMainClient.y + 10);
        pump();
        EXPECT_EQ(messages_to(main_, {WM_LBUTTONDOWN}).size(), c.parent_gets_it ? 1u : 0u) << c.style;
        DestroyWindow(label);
        screen().advance_time(1000);
    }
}

TEST_F(MouseRouting, CaptureGetsEverythingOutsideWithNegativeCoordinates) {
    HWND target = child(main_, 100, 100, 50, 50);
    EXPECT_EQ(SetCapture(target), nullptr);
    EXPECT_EQ(GetCapture(), target);
    struct Case {
        POINT screen;
        POINT client;
    } cases[] = {
        {{kMainClient.x + 90, kMainClient.y + 80}, {-10, -20}},  // left of and above the child
        {{5, 5}, {-199, -225}},                                  // outside the top-level window
        {{1000, 700}, {1000 - 204, 700 - 230}},                  // right of and below everything
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().move_mouse(c.screen.x, c.screen.y);
        pump();
        auto moves = of(WM_MOUSEMOVE);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].hwnd, target);
        EXPECT_EQ(point_of(moves[0].lParam).x, c.client.x);
        EXPECT_EQ(point_of(moves[0].lParam).y, c.client.y);
        EXPECT_TRUE(of(WM_SETCURSOR).empty()) << "captured input sends no WM_SETCURSOR";
    }
    screen().press();
    screen().release();
    pump();
    EXPECT_EQ(of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(of(WM_LBUTTONDOWN)[0].hwnd, target);
    EXPECT_TRUE(of(WM_NCLBUTTONDOWN).empty());
}

TEST_F(MouseRouting, ConsecutiveMovesArriveAsOne) {
    for (int x = 0; x < 5; ++x)
        screen().move_mouse(kMainClient.x + 10 + x, kMainClient.y + 10);
    pump();
    auto moves = of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point_of(moves[0].lParam).x, 14);
}

TEST_F(MouseRouting, KeyFlagsCarryModifiersAndOtherButtons) {
    struct Case {
        std::vector<UINT> keys;
        int other_button;  // held while the left one goes down; 0 none
        WPARAM flags;
    } cases[] = {
        {{}, 0, MK_LBUTTON},
        {{VK_SHIFT}, 0, MK_LBUTTON | MK_SHIFT},
        {{VK_CONTROL}, 0, MK_LBUTTON | MK_CONTROL},
        {{VK_SHIFT, VK_CONTROL}, 2, MK_LBUTTON | MK_SHIFT | MK_CONTROL | MK_RBUTTON},
        {{}, 3, MK_LBUTTON | MK_MBUTTON},
    };
    for (const Case& c : cases) {
        screen().move_mouse(kMainClient.x + 50, kMainClient.y + 50);
        for (UINT vk : c.keys)
            screen().key_down(vk);
        if (c.other_button) screen().press(c.other_button);
        pump();
        log_.clear();
        screen().press(1);
        pump();
        auto downs = of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].wParam, c.flags);
        screen().release(1);
        if (c.other_button) screen().release(c.other_button);
        for (UINT vk : c.keys)
            screen().key_up(vk);
        screen().advance_time(1000);  // no double click into the next case
        pump();
    }
}

TEST_F(MouseRouting, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = child(main_, 0, 0, 100, 100);
    HWND dbl = child(main_, 200, 0, 100, 100, "LoggingDbl");
    struct Case {
        HWND target;
        int x;
        std::vector<UINT> expected;
    } cases[] = {
        {plain, 50, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {dbl, 250, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().double_click(kMainClient.x + c.x, kMainClient.y + 50);
        pump();
        EXPECT_EQ(messages_to(c.target, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.expected);
        screen().advance_time(1000);
    }
}

TEST_F(MouseRouting, SecondClickTooLateOrTooFarIsNoDoubleClick) {
    HWND dbl = child(main_, 0, 0, 300, 300, "LoggingDbl");
    struct Case {
        uint32_t delay;
        int dx;
        bool is_double;
    } cases[] = {{100, 0, true}, {600, 0, false}, {100, 2, true}, {100, 3, false}};
    for (const Case& c : cases) {
        log_.clear();
        screen().click(kMainClient.x + 100, kMainClient.y + 100);
        screen().advance_time(c.delay);
        screen().click(kMainClient.x + 100 + c.dx, kMainClient.y + 100);
        pump();
        EXPECT_EQ(messages_to(dbl, {WM_LBUTTONDBLCLK}).size(), c.is_double ? 1u : 0u) << c.delay << " " << c.dx;
        screen().advance_time(1000);
    }
}

TEST_F(MouseRouting, DisabledChildGetsNothing) {
    HWND off = child(main_, 0, 0, 100, 100);
    EnableWindow(off, FALSE);
    log_.clear();
    screen().click(kMainClient.x + 50, kMainClient.y + 50);
    pump();
    EXPECT_TRUE(messages_to(off, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_SETCURSOR}).empty());
}

TEST_F(MouseRouting, ClickOnDisabledOwnerOnlyReactivatesItsPopup) {
    HWND dialog = top_level("Dialog", 300, 300, main_);
    EnableWindow(main_, FALSE);
    HWND other = top_level("Other", 0, 0);  // takes the activation away from the dialog
    SetActiveWindow(other);
    pump();
    ASSERT_EQ(GetActiveWindow(), other);
    log_.clear();
    screen().click(kMainClient.x + 5, kMainClient.y + 500);
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(
        messages_to(main_, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_SETCURSOR, WM_MOUSEACTIVATE}).empty());
}

TEST_F(MouseRouting, WheelGoesToTheFocusWindow) {
    HWND focus = child(main_, 0, 0, 50, 50);
    SetFocus(focus);
    screen().move_mouse(kMainClient.x + 400, kMainClient.y + 400);
    screen().wheel(-2);
    pump();
    auto wheels = of(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].hwnd, focus);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -240);
    EXPECT_EQ(point_of(wheels[0].lParam).x, kMainClient.x + 400) << "screen coordinates";
}

TEST_F(MouseRouting, NonClientAreasGetNonClientMessagesInScreenCoordinates) {
    struct Case {
        POINT screen;
        int hit;
    } cases[] = {
        {{400, 115}, HTCAPTION},
        {{101, 400}, HTBORDER},
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().move_mouse(c.screen.x, c.screen.y);
        pump();
        auto moves = of(WM_NCMOUSEMOVE);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(c.hit));
        EXPECT_EQ(point_of(moves[0].lParam).x, c.screen.x);
        EXPECT_EQ(point_of(moves[0].lParam).y, c.screen.y);
        auto cursors = of(WM_SETCURSOR);
        ASSERT_EQ(cursors.size(), 1u);
        EXPECT_EQ(LOWORD(cursors[0].lParam), c.hit);
        EXPECT_EQ(HIWORD(cursors[0].lParam), WM_NCMOUSEMOVE);
    }
}

}  // namespace
}  // namespace input_test
