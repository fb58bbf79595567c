// Translation of the compositor's key and button codes (Linux input event codes) into the
// identities key and mouse messages carry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "backends/backend.h"

namespace plat::wl {

struct KeyIdentity {
    UINT vk = 0;            // 0: the key has no virtual-key code and is not reported
    UINT scan = 0;          // the PC keyboard's scan code, as key messages carry it in lParam
    bool extended = false;  // the scan code comes with the E0 prefix on a PC keyboard
};

struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool num_lock = false;
};

// `code` is the key's input event code (wl_keyboard's key, without xkb's offset of 8) and
// `keysym` what the keymap makes of it. Letters follow the layout (the keysym), every other key
// its position; the keypad follows Num Lock.
KeyIdentity translate_key(uint32_t code, uint32_t keysym, const Modifiers& mods);

// The control character a key types (Return, Tab, Backspace, Escape, Ctrl with a letter), which
// the keymap reports differently or not at all. Empty for every other key.
std::string control_text(UINT vk, const Modifiers& mods);

// What a key press types: the keymap's text for printable characters, our own for control keys.
std::string typed_text(UINT vk, const std::string& keymap_utf8, const Modifiers& mods);

MouseButton translate_button(uint32_t code);

}  // namespace plat::wl
