// Translation of SDL's key and button identities into the ones key and mouse messages carry.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <string>

#include "backends/backend.h"

namespace plat::sdl {

struct KeyIdentity {
    UINT vk = 0;            // 0: the key has no virtual-key code and is not reported
    UINT scan = 0;          // the PC keyboard's scan code, as key messages carry it in lParam
    bool extended = false;  // the scan code comes with the E0 prefix on a PC keyboard
};

// Shift, Ctrl and Alt come out as VK_SHIFT, VK_CONTROL and VK_MENU, as key messages carry them;
// the scan code and the extended flag tell left from right. Letters follow the keyboard layout
// (SDL's keycode), every other key its position; the keypad follows Num Lock in `mod`.
KeyIdentity translate_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod);

// The control character a key types, which SDL does not report as text: Return, Tab, Backspace,
// Escape, and Ctrl with a letter. Empty for every other key.
std::string control_text(UINT vk, Uint16 mod);

MouseButton translate_button(Uint8 sdl_button);

}  // namespace plat::sdl
