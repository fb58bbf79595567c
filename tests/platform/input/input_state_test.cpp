// The pure pieces of input handling: packing, key state, key lParams, double clicks.
#include <gtest/gtest.h>

#include <vector>

#include "core/input_state.h"

namespace plat::input {
namespace {

TEST(PackPoint, KeepsSignedSixteenBitHalves) {
    struct Case {
        POINT point;
        DWORD packed;
    } cases[] = {
        {{0, 0}, 0x00000000},  {{10, 20}, 0x0014000A},    {{-1, 5}, 0x0005FFFF},
        {{7, -2}, 0xFFFE0007}, {{-300, -40}, 0xFFD8FED4}, {{32767, -32768}, 0x80007FFF},
    };
    for (const Case& c : cases) {
        LPARAM lParam = pack_point(c.point);
        EXPECT_EQ(static_cast<DWORD>(lParam), c.packed) << c.point.x << "," << c.point.y;
        POINT back = unpack_point(lParam);
        EXPECT_EQ(back.x, c.point.x);
        EXPECT_EQ(back.y, c.point.y);
    }
}

TEST(KeyLParam, SetsTheNativeBits) {
    struct Case {
        UINT scan;
        bool extended, alt, was_down, up;
        DWORD expected;
    } cases[] = {
        {0x1E, false, false, false, false, 0x001E0001},   // 'A' down
        {0x1E, false, false, true, false, 0x401E0001},    // auto-repeat
        {0x1E, false, false, true, true, 0xC01E0001},     // up
        {0x48, true, false, false, false, 0x01480001},    // Up arrow, extended
        {0x3E, false, true, false, false, 0x203E0001},    // F4 with Alt held
        {0x38, false, false, true, true, 0xC0380001},     // Alt released
        {0x1FF, false, false, false, false, 0x00FF0001},  // only 8 bits of scan code
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<DWORD>(key_lparam(c.scan, c.extended, c.alt, c.was_down, c.up)), c.expected)
            << std::hex << c.expected;
    }
}

TEST(SystemKey, AltWithoutCtrlF10AndNoFocus) {
    struct Case {
        UINT vk;
        bool alt, ctrl, focus, system;
    } cases[] = {
        {'A', false, false, true, false},   {'A', true, false, true, true},
        {'A', true, true, true, false},  // AltGr types characters
        {VK_F10, false, false, true, true}, {VK_F4, true, false, true, true},
        {'A', false, false, false, true},   {VK_MENU, true, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_system_key(c.vk, c.alt, c.ctrl, c.focus), c.system) << c.vk << c.alt << c.ctrl << c.focus;
    }
}

TEST(ButtonMessage, PicksClientAndNonClientVariants) {
    struct Case {
        MouseButton button;
        bool down, dbl, nc;
        UINT msg;
    } cases[] = {
        {MouseButton::Left, true, false, false, WM_LBUTTONDOWN},
        {MouseButton::Left, false, false, false, WM_LBUTTONUP},
        {MouseButton::Left, true, true, false, WM_LBUTTONDBLCLK},
        {MouseButton::Right, true, false, false, WM_RBUTTONDOWN},
        {MouseButton::Right, false, false, false, WM_RBUTTONUP},
        {MouseButton::Middle, true, true, false, WM_MBUTTONDBLCLK},
        {MouseButton::Left, true, false, true, WM_NCLBUTTONDOWN},
        {MouseButton::Left, false, false, true, WM_NCLBUTTONUP},
        {MouseButton::Left, true, true, true, WM_NCLBUTTONDBLCLK},
        {MouseButton::Right, true, false, true, WM_NCRBUTTONDOWN},
        {MouseButton::None, true, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button_message(c.button, c.down, c.dbl, c.nc), c.msg) << std::hex << c.msg;
    }
}

TEST(KeyState, DownBitAndLockToggles) {
    KeyState keys;
    EXPECT_EQ(keys.key_state('A'), 0);
    EXPECT_FALSE(keys.press('A', 0x1E, false));
    EXPECT_TRUE(keys.key_state('A') & 0x8000);
    EXPECT_TRUE(keys.press('A', 0x1E, false)) << "a repeat finds the key down";
    keys.release('A', 0x1E, false);
    EXPECT_FALSE(keys.key_state('A') & 0x8000);

    keys.press(VK_CAPITAL, 0x3A, false);
    keys.press(VK_CAPITAL, 0x3A, false);  // auto-repeat does not toggle again
    keys.release(VK_CAPITAL, 0x3A, false);
    EXPECT_EQ(keys.key_state(VK_CAPITAL) & 1, 1);
    keys.press(VK_CAPITAL, 0x3A, false);
    keys.release(VK_CAPITAL, 0x3A, false);
    EXPECT_EQ(keys.key_state(VK_CAPITAL) & 1, 0);
}

TEST(KeyState, SidesOfShiftCtrlAndAltAreKeptApart) {
    KeyState keys;
    keys.press(VK_SHIFT, 0x2A, false);  // left
    keys.press(VK_SHIFT, 0x36, false);  // right
    keys.release(VK_SHIFT, 0x2A, false);
    EXPECT_TRUE(keys.is_down(VK_SHIFT)) << "the right Shift still holds it";
    EXPECT_TRUE(keys.is_down(VK_RSHIFT));
    EXPECT_FALSE(keys.is_down(VK_LSHIFT));
    keys.release(VK_SHIFT, 0x36, false);
    EXPECT_FALSE(keys.is_down(VK_SHIFT));

    keys.press(VK_CONTROL, 0x1D, true);
    EXPECT_TRUE(keys.is_down(VK_RCONTROL));
    EXPECT_TRUE(keys.is_down(VK_CONTROL));
    keys.press(VK_LMENU, 0x38, false);
    EXPECT_TRUE(keys.is_down(VK_MENU));
}

TEST(KeyState, MouseFlagsFollowButtonsAndModifiers) {
    struct Case {
        std::vector<UINT> held;
        WPARAM flags;
    } cases[] = {
        {{}, 0},
        {{VK_LBUTTON}, MK_LBUTTON},
        {{VK_LBUTTON, VK_SHIFT}, MK_LBUTTON | MK_SHIFT},
        {{VK_RBUTTON, VK_CONTROL}, MK_RBUTTON | MK_CONTROL},
        {{VK_MBUTTON, VK_LBUTTON, VK_SHIFT, VK_CONTROL}, MK_MBUTTON | MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {{VK_MENU}, 0},
    };
    for (const Case& c : cases) {
        KeyState keys;
        for (UINT vk : c.held)
            keys.press(vk, 0, false);
        EXPECT_EQ(keys.mouse_flags(), c.flags);
    }
}

TEST(KeyState, ReleaseAllKeepsToggles) {
    KeyState keys;
    keys.press(VK_NUMLOCK, 0x45, false);
    keys.press('X', 0x2D, false);
    keys.press(VK_LBUTTON, 0, false);
    keys.release_all();
    EXPECT_EQ(keys.key_state('X'), 0);
    EXPECT_EQ(keys.key_state(VK_LBUTTON), 0);
    EXPECT_EQ(keys.key_state(VK_NUMLOCK), 1);
}

TEST(KeyState, OutOfRangeKeysAreIgnored) {
    KeyState keys;
    EXPECT_FALSE(keys.press(0, 0, false));
    EXPECT_FALSE(keys.press(300, 0, false));
    EXPECT_EQ(keys.key_state(-1), 0);
    EXPECT_EQ(keys.key_state(256), 0);
}

TEST(DoubleClick, TimeDistanceTargetAndButtonDecide) {
    int a = 0, b = 0;
    struct Case {
        const char* name;
        const void* second_target;
        MouseButton second_button;
        uint32_t delay;
        POINT second_point;
        bool is_double;
    } cases[] = {
        {"same place soon", &a, MouseButton::Left, 200, {100, 100}, true},
        {"at the time limit", &a, MouseButton::Left, 500, {100, 100}, true},
        {"too late", &a, MouseButton::Left, 501, {100, 100}, false},
        {"inside the rectangle", &a, MouseButton::Left, 100, {102, 98}, true},
        {"outside it", &a, MouseButton::Left, 100, {103, 100}, false},
        {"other window", &b, MouseButton::Left, 100, {100, 100}, false},
        {"other button", &a, MouseButton::Right, 100, {100, 100}, false},
    };
    for (const Case& c : cases) {
        DoubleClickDetector clicks;
        EXPECT_FALSE(clicks.press(&a, MouseButton::Left, 1000, POINT{100, 100}));
        EXPECT_EQ(clicks.press(c.second_target, c.second_button, 1000 + c.delay, c.second_point), c.is_double)
            << c.name;
    }
}

TEST(DoubleClick, ThirdClickStartsOver) {
    DoubleClickDetector clicks;
    int w = 0;
    EXPECT_FALSE(clicks.press(&w, MouseButton::Left, 0, POINT{5, 5}));
    EXPECT_TRUE(clicks.press(&w, MouseButton::Left, 100, POINT{5, 5}));
    EXPECT_FALSE(clicks.press(&w, MouseButton::Left, 200, POINT{5, 5}));
    EXPECT_TRUE(clicks.press(&w, MouseButton::Left, 300, POINT{5, 5}));
}

}  // namespace
}  // namespace plat::input
