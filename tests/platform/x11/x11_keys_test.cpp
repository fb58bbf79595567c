#include "backends/x11/x11_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "../../program/case_name.h"

namespace {

using namespace plat;
using namespace plat::x11;

constexpr uint32_t kEvdev = 8;  // X keycode = evdev code + 8

struct KeyCase {
    const char* name;
    uint32_t evdev;
    uint32_t base_sym;
    uint32_t sym;
    UINT vk;
    UINT scan;
    bool extended;
};

class TranslateKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TranslateKeyTest, GivesTheVirtualKeyAndScanCode) {
    const KeyCase& c = GetParam();
    const KeyIdentity key = translate_key(c.evdev + kEvdev, c.base_sym, c.sym);
    EXPECT_EQ(key.vk, c.vk);
    EXPECT_EQ(key.scan, c.scan);
    EXPECT_EQ(key.extended, c.extended);
}

// US positions; the German layout's Y and Z swapped (digits stay digits); AZERTY's A on the Q
// position and its comma on the M position; the keypad with and without Num Lock; keys that
// tell left from right by the scan code and the E0 flag; a spare keycode remapped by a tool.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKeyTest,
    ::testing::Values(
        KeyCase{"UsA", 30, XKB_KEY_a, XKB_KEY_a, 'A', 0x1E, false},
        KeyCase{"UsShiftedA", 30, XKB_KEY_a, XKB_KEY_A, 'A', 0x1E, false},
        KeyCase{"GermanZOnTheUsYKey", 21, XKB_KEY_z, XKB_KEY_z, 'Z', 0x15, false},
        KeyCase{"GermanYOnTheUsZKey", 44, XKB_KEY_y, XKB_KEY_y, 'Y', 0x2C, false},
        KeyCase{"GermanDigitOne", 2, XKB_KEY_1, XKB_KEY_1, '1', 0x02, false},
        KeyCase{"GermanUmlautKeepsItsPositionsKey", 26, XKB_KEY_udiaeresis, XKB_KEY_udiaeresis, VK_OEM_4, 0x1A, false},
        KeyCase{"AzertyAOnTheUsQKey", 16, XKB_KEY_a, XKB_KEY_a, 'A', 0x10, false},
        KeyCase{"AzertyDigitRowIsStillDigits", 3, XKB_KEY_eacute, XKB_KEY_eacute, '2', 0x03, false},
        KeyCase{"AzertyCommaOnTheUsMKey", 50, XKB_KEY_comma, XKB_KEY_comma, VK_OEM_COMMA, 0x32, false},
        KeyCase{"KeypadOneWithNumLock", 79, XKB_KEY_KP_End, XKB_KEY_KP_1, VK_NUMPAD1, 0x4F, false},
        KeyCase{"KeypadOneWithoutNumLock", 79, XKB_KEY_KP_End, XKB_KEY_KP_End, VK_END, 0x4F, false},
        KeyCase{"KeypadEnterIsExtended", 96, XKB_KEY_KP_Enter, XKB_KEY_KP_Enter, VK_RETURN, 0x1C, true},
        KeyCase{"LeftControl", 29, XKB_KEY_Control_L, XKB_KEY_Control_L, VK_CONTROL, 0x1D, false},
        KeyCase{"RightControl", 97, XKB_KEY_Control_R, XKB_KEY_Control_R, VK_CONTROL, 0x1D, true},
        KeyCase{"RightAltIsExtended", 100, XKB_KEY_ISO_Level3_Shift, XKB_KEY_ISO_Level3_Shift, VK_MENU, 0x38, true},
        KeyCase{"RightShiftHasItsOwnScan", 54, XKB_KEY_Shift_R, XKB_KEY_Shift_R, VK_SHIFT, 0x36, false},
        KeyCase{"ArrowIsExtended", 105, XKB_KEY_Left, XKB_KEY_Left, VK_LEFT, 0x4B, true},
        KeyCase{"F4", 62, XKB_KEY_F4, XKB_KEY_F4, VK_F4, 0x3E, false},
        KeyCase{"IsoExtraKey", 86, XKB_KEY_less, XKB_KEY_less, 0xE2, 0x56, false},
        KeyCase{"RemappedSpareKeyWithALetter", 200, XKB_KEY_q, XKB_KEY_q, 'Q', 0, false},
        KeyCase{"RemappedSpareKeyWithReturn", 200, XKB_KEY_Return, XKB_KEY_Return, VK_RETURN, 0, false},
        KeyCase{"RemappedSpareKeyWithAnUmlautHasNoKey", 200, XKB_KEY_adiaeresis, XKB_KEY_adiaeresis, 0, 0, false}),
    CaseName<KeyCase>);

struct TextCase {
    const char* name;
    UINT vk;
    Modifiers mods;
    const char* typed;
    const char* text;
};

class KeyTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(KeyTextTest, TypesWhatTheDesktopWouldType) {
    const TextCase& c = GetParam();
    EXPECT_EQ(key_text(c.vk, c.mods, c.typed), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyTextTest,
    ::testing::Values(TextCase{"Letter", 'A', {}, "a", "a"}, TextCase{"Umlaut", VK_OEM_7, {}, "\xC3\xA4", "\xC3\xA4"},
                      TextCase{"CtrlLetterIsAControlCharacter", 'C', {true, false}, "\x03", "\x03"},
                      TextCase{"CtrlDigitTypesNothing", '1', {true, false}, "1", ""},
                      TextCase{"AltGrTypesItsCharacter", 'Q', {true, true}, "@", "@"},
                      TextCase{"Return", VK_RETURN, {}, "\r", "\r"},
                      TextCase{"CtrlReturnIsLineFeed", VK_RETURN, {true, false}, "\r", "\n"},
                      TextCase{"CtrlBackspaceIsDelete", VK_BACK, {true, false}, "\b", "\x7F"},
                      TextCase{"DeleteTypesNothing", VK_DELETE, {}, "\x7F", ""},
                      TextCase{"ArrowTypesNothing", VK_LEFT, {}, "", ""}),
    CaseName<TextCase>);

TEST(X11Buttons, MapLeftMiddleRightAndTheWheel) {
    EXPECT_EQ(translate_button(1), MouseButton::Left);
    EXPECT_EQ(translate_button(2), MouseButton::Middle);
    EXPECT_EQ(translate_button(3), MouseButton::Right);
    EXPECT_EQ(translate_button(8), MouseButton::None);
    EXPECT_EQ(wheel_notches(4), 1);
    EXPECT_EQ(wheel_notches(5), -1);
    EXPECT_EQ(wheel_notches(6), 0) << "horizontal scrolling is not a vertical notch";
    EXPECT_EQ(wheel_notches(1), 0);
}

}  // namespace
