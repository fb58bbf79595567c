// The key and button tables. A row per physical key by its input event code, which for the
// keys of the original PC keyboard is the scan code itself; the keys that came later (arrows,
// the editing block, right Ctrl and Alt) have codes of their own and an E0 scan code.
#include "backends/wayland/wl_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace plat::wl {
namespace {

constexpr UINT kVkOem102 = 0xE2;  // the extra key between left Shift and Z on ISO keyboards

struct KeyRow {
    uint32_t code;
    UINT vk;
    UINT scan;
    bool extended;
    UINT vk_without_numlock;  // keypad keys only; 0 elsewhere
};

constexpr KeyRow kKeys[] = {
    {KEY_ESC, VK_ESCAPE, 0x01, false, 0},
    {KEY_1, '1', 0x02, false, 0},
    {KEY_2, '2', 0x03, false, 0},
    {KEY_3, '3', 0x04, false, 0},
    {KEY_4, '4', 0x05, false, 0},
    {KEY_5, '5', 0x06, false, 0},
    {KEY_6, '6', 0x07, false, 0},
    {KEY_7, '7', 0x08, false, 0},
    {KEY_8, '8', 0x09, false, 0},
    {KEY_9, '9', 0x0A, false, 0},
    {KEY_0, '0', 0x0B, false, 0},
    {KEY_MINUS, VK_OEM_MINUS, 0x0C, false, 0},
    {KEY_EQUAL, VK_OEM_PLUS, 0x0D, false, 0},
    {KEY_BACKSPACE, VK_BACK, 0x0E, false, 0},
    {KEY_TAB, VK_TAB, 0x0F, false, 0},
    {KEY_Q, 'Q', 0x10, false, 0},
    {KEY_W, 'W', 0x11, false, 0},
    {KEY_E, 'E', 0x12, false, 0},
    {KEY_R, 'R', 0x13, false, 0},
    {KEY_T, 'T', 0x14, false, 0},
    {KEY_Y, 'Y', 0x15, false, 0},
    {KEY_U, 'U', 0x16, false, 0},
    {KEY_I, 'I', 0x17, false, 0},
    {KEY_O, 'O', 0x18, false, 0},
    {KEY_P, 'P', 0x19, false, 0},
    {KEY_LEFTBRACE, VK_OEM_4, 0x1A, false, 0},
    {KEY_RIGHTBRACE, VK_OEM_6, 0x1B, false, 0},
    {KEY_ENTER, VK_RETURN, 0x1C, false, 0},
    {KEY_LEFTCTRL, VK_CONTROL, 0x1D, false, 0},
    {KEY_A, 'A', 0x1E, false, 0},
    {KEY_S, 'S', 0x1F, false, 0},
    {KEY_D, 'D', 0x20, false, 0},
    {KEY_F, 'F', 0x21, false, 0},
    {KEY_G, 'G', 0x22, false, 0},
    {KEY_H, 'H', 0x23, false, 0},
    {KEY_J, 'J', 0x24, false, 0},
    {KEY_K, 'K', 0x25, false, 0},
    {KEY_L, 'L', 0x26, false, 0},
    {KEY_SEMICOLON, VK_OEM_1, 0x27, false, 0},
    {KEY_APOSTROPHE, VK_OEM_7, 0x28, false, 0},
    {KEY_GRAVE, VK_OEM_3, 0x29, false, 0},
    {KEY_LEFTSHIFT, VK_SHIFT, 0x2A, false, 0},
    {KEY_BACKSLASH, VK_OEM_5, 0x2B, false, 0},
    {KEY_Z, 'Z', 0x2C, false, 0},
    {KEY_X, 'X', 0x2D, false, 0},
    {KEY_C, 'C', 0x2E, false, 0},
    {KEY_V, 'V', 0x2F, false, 0},
    {KEY_B, 'B', 0x30, false, 0},
    {KEY_N, 'N', 0x31, false, 0},
    {KEY_M, 'M', 0x32, false, 0},
    {KEY_COMMA, VK_OEM_COMMA, 0x33, false, 0},
    {KEY_DOT, VK_OEM_PERIOD, 0x34, false, 0},
    {KEY_SLASH, VK_OEM_2, 0x35, false, 0},
    {KEY_RIGHTSHIFT, VK_SHIFT, 0x36, false, 0},
    {KEY_KPASTERISK, VK_MULTIPLY, 0x37, false, 0},
    {KEY_LEFTALT, VK_MENU, 0x38, false, 0},
    {KEY_SPACE, VK_SPACE, 0x39, false, 0},
    {KEY_CAPSLOCK, VK_CAPITAL, 0x3A, false, 0},
    {KEY_F1, VK_F1, 0x3B, false, 0},
    {KEY_F2, VK_F2, 0x3C, false, 0},
    {KEY_F3, VK_F3, 0x3D, false, 0},
    {KEY_F4, VK_F4, 0x3E, false, 0},
    {KEY_F5, VK_F5, 0x3F, false, 0},
    {KEY_F6, VK_F6, 0x40, false, 0},
    {KEY_F7, VK_F7, 0x41, false, 0},
    {KEY_F8, VK_F8, 0x42, false, 0},
    {KEY_F9, VK_F9, 0x43, false, 0},
    {KEY_F10, VK_F10, 0x44, false, 0},
    {KEY_NUMLOCK, VK_NUMLOCK, 0x45, true, 0},
    {KEY_SCROLLLOCK, VK_SCROLL, 0x46, false, 0},
    {KEY_KP7, VK_NUMPAD7, 0x47, false, VK_HOME},
    {KEY_KP8, VK_NUMPAD8, 0x48, false, VK_UP},
    {KEY_KP9, VK_NUMPAD9, 0x49, false, VK_PRIOR},
    {KEY_KPMINUS, VK_SUBTRACT, 0x4A, false, 0},
    {KEY_KP4, VK_NUMPAD4, 0x4B, false, VK_LEFT},
    {KEY_KP5, VK_NUMPAD5, 0x4C, false, VK_CLEAR},
    {KEY_KP6, VK_NUMPAD6, 0x4D, false, VK_RIGHT},
    {KEY_KPPLUS, VK_ADD, 0x4E, false, 0},
    {KEY_KP1, VK_NUMPAD1, 0x4F, false, VK_END},
    {KEY_KP2, VK_NUMPAD2, 0x50, false, VK_DOWN},
    {KEY_KP3, VK_NUMPAD3, 0x51, false, VK_NEXT},
    {KEY_KP0, VK_NUMPAD0, 0x52, false, VK_INSERT},
    {KEY_KPDOT, VK_DECIMAL, 0x53, false, VK_DELETE},
    {KEY_102ND, kVkOem102, 0x56, false, 0},
    {KEY_F11, VK_F11, 0x57, false, 0},
    {KEY_F12, VK_F12, 0x58, false, 0},
    {KEY_KPENTER, VK_RETURN, 0x1C, true, 0},
    {KEY_RIGHTCTRL, VK_CONTROL, 0x1D, true, 0},
    {KEY_KPSLASH, VK_DIVIDE, 0x35, true, 0},
    {KEY_SYSRQ, VK_SNAPSHOT, 0x37, true, 0},
    {KEY_RIGHTALT, VK_MENU, 0x38, true, 0},
    {KEY_HOME, VK_HOME, 0x47, true, 0},
    {KEY_UP, VK_UP, 0x48, true, 0},
    {KEY_PAGEUP, VK_PRIOR, 0x49, true, 0},
    {KEY_LEFT, VK_LEFT, 0x4B, true, 0},
    {KEY_RIGHT, VK_RIGHT, 0x4D, true, 0},
    {KEY_END, VK_END, 0x4F, true, 0},
    {KEY_DOWN, VK_DOWN, 0x50, true, 0},
    {KEY_PAGEDOWN, VK_NEXT, 0x51, true, 0},
    {KEY_INSERT, VK_INSERT, 0x52, true, 0},
    {KEY_DELETE, VK_DELETE, 0x53, true, 0},
    {KEY_PAUSE, VK_PAUSE, 0x45, false, 0},
    {KEY_LEFTMETA, VK_LWIN, 0x5B, true, 0},
    {KEY_RIGHTMETA, VK_RWIN, 0x5C, true, 0},
    {KEY_COMPOSE, VK_APPS, 0x5D, true, 0},
};

const KeyRow* find_row(uint32_t code) {
    for (const KeyRow& row : kKeys) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

bool is_letter_vk(UINT vk) {
    return vk >= 'A' && vk <= 'Z';
}

// The letter a keysym names, upper case, or 0.
UINT letter_of(uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + (keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return 'A' + (keysym - XKB_KEY_A);
    return 0;
}

struct ControlRow {
    UINT vk;
    char plain;      // typed without Ctrl
    char with_ctrl;  // typed with Ctrl; 0 for nothing
};

constexpr ControlRow kControlKeys[] = {
    {VK_RETURN, '\r', '\n'},
    {VK_BACK, '\b', 0x7F},
    {VK_TAB, '\t', 0},
    {VK_ESCAPE, 0x1B, 0x1B},
};

bool is_control_text(const std::string& utf8) {
    for (unsigned char c : utf8) {
        if (c >= 0x20 && c != 0x7F) return false;
    }
    return true;
}

}  // namespace

KeyIdentity translate_key(uint32_t code, uint32_t keysym, const Modifiers& mods) {
    const KeyRow* row = find_row(code);
    if (!row) return {};
    KeyIdentity key{row->vk, row->scan, row->extended};
    if (row->vk_without_numlock != 0 && !mods.num_lock) key.vk = row->vk_without_numlock;
    // A layout moves letters between letter positions (AZERTY's A sits where QWERTY has Q).
    const UINT letter = letter_of(keysym);
    if (is_letter_vk(row->vk) && letter) key.vk = letter;
    return key;
}

std::string control_text(UINT vk, const Modifiers& mods) {
    // Ctrl with Alt is AltGr on many layouts, which types ordinary characters.
    if (mods.ctrl && mods.alt) return {};
    if (mods.ctrl && is_letter_vk(vk)) return std::string(1, static_cast<char>(vk - 'A' + 1));
    for (const ControlRow& row : kControlKeys) {
        if (row.vk != vk) continue;
        const char c = mods.ctrl ? row.with_ctrl : row.plain;
        return c ? std::string(1, c) : std::string();
    }
    return {};
}

std::string typed_text(UINT vk, const std::string& keymap_utf8, const Modifiers& mods) {
    std::string own = control_text(vk, mods);
    if (!own.empty()) return own;
    // The keymap's control characters (Delete's DEL, Ctrl with a digit) type nothing here.
    if (keymap_utf8.empty() || is_control_text(keymap_utf8)) return {};
    return keymap_utf8;
}

MouseButton translate_button(uint32_t code) {
    switch (code) {
        case BTN_LEFT:
            return MouseButton::Left;
        case BTN_RIGHT:
            return MouseButton::Right;
        case BTN_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

}  // namespace plat::wl
