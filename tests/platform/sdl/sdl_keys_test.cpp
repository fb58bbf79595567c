#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "backends/sdl/sdl_keys.h"

namespace plat::sdl {
namespace {

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 mod;
    UINT vk;
    UINT scan;
    bool extended;
};

const KeyCase kKeyCases[] = {
    {"letter", SDL_SCANCODE_A, SDLK_a, 0, 'A', 0x1E, false},
    {"letter with shift", SDL_SCANCODE_Z, SDLK_z, KMOD_LSHIFT, 'Z', 0x2C, false},
    {"azerty A on the Q position", SDL_SCANCODE_Q, SDLK_a, 0, 'A', 0x10, false},
    {"letter position, non-letter key", SDL_SCANCODE_M, SDLK_COMMA, 0, 'M', 0x32, false},
    {"digit", SDL_SCANCODE_1, SDLK_1, 0, '1', 0x02, false},
    {"digit zero", SDL_SCANCODE_0, SDLK_0, 0, '0', 0x0B, false},
    {"azerty digit row", SDL_SCANCODE_2, 0xE9, 0, '2', 0x03, false},
    {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, VK_RETURN, 0x1C, false},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, VK_RETURN, 0x1C, true},
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, VK_ESCAPE, 0x01, false},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, VK_TAB, 0x0F, false},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, VK_SPACE, 0x39, false},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, VK_BACK, 0x0E, false},
    {"F4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, VK_F4, 0x3E, false},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, VK_F10, 0x44, false},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, VK_F11, 0x57, false},
    {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, VK_SHIFT, 0x2A, false},
    {"right shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, VK_SHIFT, 0x36, false},
    {"left ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, VK_CONTROL, 0x1D, false},
    {"right ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, VK_CONTROL, 0x1D, true},
    {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, 0, VK_MENU, 0x38, false},
    {"right alt", SDL_SCANCODE_RALT, SDLK_RALT, 0, VK_MENU, 0x38, true},
    {"left windows", SDL_SCANCODE_LGUI, SDLK_LGUI, 0, VK_LWIN, 0x5B, true},
    {"menu key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0, VK_APPS, 0x5D, true},
    {"up", SDL_SCANCODE_UP, SDLK_UP, 0, VK_UP, 0x48, true},
    {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, VK_LEFT, 0x4B, true},
    {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, VK_RIGHT, 0x4D, true},
    {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, VK_DOWN, 0x50, true},
    {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, VK_INSERT, 0x52, true},
    {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, VK_DELETE, 0x53, true},
    {"home", SDL_SCANCODE_HOME, SDLK_HOME, 0, VK_HOME, 0x47, true},
    {"end", SDL_SCANCODE_END, SDLK_END, 0, VK_END, 0x4F, true},
    {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, VK_PRIOR, 0x49, true},
    {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, VK_NEXT, 0x51, true},
    {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, VK_NUMLOCK, 0x45, true},
    {"pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, VK_PAUSE, 0x45, false},
    {"print screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, VK_SNAPSHOT, 0x37, true},
    {"keypad multiply", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, VK_MULTIPLY, 0x37, false},
    {"keypad divide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, VK_DIVIDE, 0x35, true},
    {"keypad 7, num lock on", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, VK_NUMPAD7, 0x47, false},
    {"keypad 7, num lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, VK_HOME, 0x47, false},
    {"keypad 5, num lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, VK_CLEAR, 0x4C, false},
    {"keypad 0, num lock on", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, VK_NUMPAD0, 0x52, false},
    {"keypad point, num lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, VK_DELETE, 0x53, false},
    {"keypad minus ignores num lock", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, VK_SUBTRACT, 0x4A, false},
    {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, VK_OEM_1, 0x27, false},
    {"grave", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, VK_OEM_3, 0x29, false},
    {"ISO extra key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, 0xE2, 0x56, false},
    {"key with no virtual key", SDL_SCANCODE_MUTE, SDLK_MUTE, 0, 0, 0, false},
    {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, 0, 0, false},
};

TEST(SdlKeys, TranslatesKeysToVirtualKeysAndScanCodes) {
    for (const KeyCase& c : kKeyCases) {
        const KeyIdentity key = translate_key(c.scancode, c.keycode, c.mod);
        EXPECT_EQ(key.vk, c.vk) << c.name;
        EXPECT_EQ(key.scan, c.scan) << c.name;
        EXPECT_EQ(key.extended, c.extended) << c.name;
    }
}

// A mistyped row shows up as two keys sharing a scan code, or a key without one.
TEST(SdlKeys, EveryTranslatedKeyHasItsOwnScanCode) {
    std::map<std::pair<UINT, bool>, int> owner;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const KeyIdentity key = translate_key(static_cast<SDL_Scancode>(sc), SDLK_UNKNOWN, KMOD_NUM);
        if (key.vk == 0) continue;
        EXPECT_NE(key.scan, 0u) << "scancode " << sc;
        const auto [it, fresh] = owner.emplace(std::make_pair(key.scan, key.extended), sc);
        // The ANSI and ISO keys beside Return are one key on any given keyboard.
        const bool backslash_pair = it->second == SDL_SCANCODE_BACKSLASH && sc == SDL_SCANCODE_NONUSHASH;
        EXPECT_TRUE(fresh || backslash_pair) << "scancodes " << it->second << " and " << sc;
    }
    EXPECT_GE(owner.size(), 100u);
}

TEST(SdlKeys, ControlKeysTypeTheirControlCharacters) {
    struct Case {
        UINT vk;
        Uint16 mod;
        const char* text;
    };
    const Case cases[] = {
        {VK_RETURN, 0, "\r"},
        {VK_RETURN, KMOD_LCTRL, "\n"},
        {VK_BACK, 0, "\b"},
        {VK_BACK, KMOD_RCTRL, "\x7f"},
        {VK_TAB, 0, "\t"},
        {VK_TAB, KMOD_LSHIFT, "\t"},
        {VK_TAB, KMOD_LCTRL, ""},
        {VK_ESCAPE, 0, "\x1b"},
        {'A', KMOD_LCTRL, "\x01"},
        {'Z', KMOD_RCTRL, "\x1a"},
        {'C', KMOD_LCTRL | KMOD_LSHIFT, "\x03"},
        {'A', KMOD_LCTRL | KMOD_RALT, ""},  // AltGr: the layout's character comes as text
        {'A', 0, ""},
        {'1', KMOD_LCTRL, ""},
        {VK_F4, KMOD_LALT, ""},
        {VK_SPACE, 0, ""},  // printable: SDL reports it as text
    };
    for (const Case& c : cases)
        EXPECT_EQ(control_text(c.vk, c.mod), c.text) << "vk " << c.vk << " mod " << c.mod;
}

TEST(SdlKeys, TranslatesMouseButtons) {
    const std::pair<Uint8, MouseButton> cases[] = {
        {SDL_BUTTON_LEFT, MouseButton::Left},     {SDL_BUTTON_RIGHT, MouseButton::Right},
        {SDL_BUTTON_MIDDLE, MouseButton::Middle}, {SDL_BUTTON_X1, MouseButton::None},
        {SDL_BUTTON_X2, MouseButton::None},       {0, MouseButton::None},
    };
    for (const auto& [sdl_button, button] : cases)
        EXPECT_EQ(translate_button(sdl_button), button) << int(sdl_button);
}

}  // namespace
}  // namespace plat::sdl
