#include "backends/wayland/wl_keys.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <cctype>
#include <ostream>
#include <string>

namespace plat::wl {
namespace {

struct KeyCase {
    const char* name;
    uint32_t code;
    uint32_t keysym;
    bool num_lock;
    UINT vk;
    UINT scan;
    bool extended;
};

const KeyCase kKeyCases[] = {
    {"letter", KEY_A, XKB_KEY_a, false, 'A', 0x1E, false},
    {"shifted letter", KEY_Z, XKB_KEY_Z, false, 'Z', 0x2C, false},
    {"azerty A on the Q position", KEY_Q, XKB_KEY_a, false, 'A', 0x10, false},
    {"letter position typing punctuation", KEY_M, XKB_KEY_comma, false, 'M', 0x32, false},
    {"azerty digit row", KEY_2, XKB_KEY_eacute, false, '2', 0x03, false},
    {"return", KEY_ENTER, XKB_KEY_Return, false, VK_RETURN, 0x1C, false},
    {"keypad enter", KEY_KPENTER, XKB_KEY_KP_Enter, false, VK_RETURN, 0x1C, true},
    {"right ctrl", KEY_RIGHTCTRL, XKB_KEY_Control_R, false, VK_CONTROL, 0x1D, true},
    {"right alt", KEY_RIGHTALT, XKB_KEY_ISO_Level3_Shift, false, VK_MENU, 0x38, true},
    {"right shift", KEY_RIGHTSHIFT, XKB_KEY_Shift_R, false, VK_SHIFT, 0x36, false},
    {"arrow", KEY_LEFT, XKB_KEY_Left, false, VK_LEFT, 0x4B, true},
    {"delete", KEY_DELETE, XKB_KEY_Delete, false, VK_DELETE, 0x53, true},
    {"F12", KEY_F12, XKB_KEY_F12, false, VK_F12, 0x58, false},
    {"keypad 7 with num lock", KEY_KP7, XKB_KEY_KP_7, true, VK_NUMPAD7, 0x47, false},
    {"keypad 7 without num lock", KEY_KP7, XKB_KEY_KP_Home, false, VK_HOME, 0x47, false},
    {"keypad divide", KEY_KPSLASH, XKB_KEY_KP_Divide, false, VK_DIVIDE, 0x35, true},
    {"unknown key", KEY_PROG1, XKB_KEY_XF86Launch1, false, 0, 0, false},
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyTableTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, GivesTheVirtualKeyAndScanCode) {
    const KeyCase& c = GetParam();
    Modifiers mods;
    mods.num_lock = c.num_lock;
    const KeyIdentity key = translate_key(c.code, c.keysym, mods);
    EXPECT_EQ(key.vk, c.vk);
    EXPECT_EQ(key.scan, c.scan);
    EXPECT_EQ(key.extended, c.extended);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, ::testing::ValuesIn(kKeyCases), [](const auto& param_info) {
    std::string name;
    for (const char* p = param_info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(TypedTextTest, ControlKeysTypeTheirOwnCharacters) {
    const Modifiers none, ctrl{true, false, false}, altgr{true, true, false};
    EXPECT_EQ(typed_text(VK_RETURN, "\r", none), "\r");
    EXPECT_EQ(typed_text(VK_RETURN, "\r", ctrl), "\n");
    EXPECT_EQ(typed_text(VK_BACK, "\b", none), "\b");
    EXPECT_EQ(typed_text('C', "\x03", ctrl), "\x03");
    EXPECT_EQ(typed_text(VK_TAB, "\t", ctrl), "");
    // AltGr is Ctrl with Alt: the layout's character, not a control character.
    EXPECT_EQ(typed_text('E', "\xE2\x82\xAC", altgr), "\xE2\x82\xAC");
}

TEST(TypedTextTest, KeysThatTypeNothingOnTheNativePlatformStaySilent) {
    const Modifiers none, ctrl{true, false, false};
    EXPECT_EQ(typed_text(VK_DELETE, "\x7F", none), "");  // xkb types DEL for Delete
    EXPECT_EQ(typed_text('2', "\x00", ctrl), "");
    EXPECT_EQ(typed_text(VK_F1, "", none), "");
    EXPECT_EQ(typed_text('A', "a", none), "a");
    EXPECT_EQ(typed_text(VK_OEM_3, "\xC3\xA9", none), "\xC3\xA9");
}

TEST(ButtonTableTest, NamesTheThreeButtons) {
    EXPECT_EQ(translate_button(BTN_LEFT), MouseButton::Left);
    EXPECT_EQ(translate_button(BTN_RIGHT), MouseButton::Right);
    EXPECT_EQ(translate_button(BTN_MIDDLE), MouseButton::Middle);
    EXPECT_EQ(translate_button(BTN_SIDE), MouseButton::None);
}

}  // namespace
}  // namespace plat::wl
