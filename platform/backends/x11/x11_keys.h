// Translation of X key identities into the ones key messages carry. Pure: tested without a display.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "backends/backend.h"

namespace plat::x11 {

struct KeyIdentity {
    UINT vk = 0;            // 0: the key has no virtual-key code and is not reported as a key
    UINT scan = 0;          // the PC keyboard's scan code, as key messages carry it in lParam
    bool extended = false;  // the scan code comes with the E0 prefix on a PC keyboard
};

// `keycode` is the X keycode (evdev code + 8), which names the key's position and its scan code.
// `base_sym` is the keysym of the key's first level in the active layout: letters follow it, so
// layouts that move letters (QWERTZ, AZERTY) give the letter printed on the key. `sym` is the
// keysym with the current modifiers, which decides keypad keys (Num Lock) and every key the
// position table does not know (a remapped spare keycode).
KeyIdentity translate_key(uint32_t keycode, uint32_t base_sym, uint32_t sym);

struct Modifiers {
    bool ctrl = false;
    bool alt = false;
};

// The text a key-down delivers: the control character for Return, Tab, Backspace, Escape and
// Ctrl with a letter, as the desktop we imitate types them; otherwise `typed` (the layout's UTF-8
// for the key) when it is printable, else nothing.
std::string key_text(UINT vk, Modifiers mods, const std::string& typed);

// X pointer buttons: 1 left, 2 middle, 3 right; 4..7 the wheel.
MouseButton translate_button(uint8_t detail);
// Wheel notches for buttons 4 (away from the user, +1) and 5 (-1); 0 for every other button.
int wheel_notches(uint8_t detail);

}  // namespace plat::x11
