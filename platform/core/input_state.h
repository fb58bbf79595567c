// The pieces of input handling that are pure logic, kept apart from the window tree so each can
// be checked on its own: lParam packing, the key and button state, double-click detection, and
// the choice between key messages and system key messages.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "backends/backend.h"

namespace plat::input {

// A point packed as mouse messages carry it: x and y as signed 16-bit halves, so negative
// positions (captured drags left of or above a window) come back out with GET_X_LPARAM.
LPARAM pack_point(POINT point);
POINT unpack_point(LPARAM lParam);

// The lParam of a key message: repeat count 1, scan code in bits 16..23, the extended flag in bit
// 24, the context bit 29 while Alt is down, the previous state in bit 30 and the transition in 31.
LPARAM key_lparam(UINT scan, bool extended, bool alt_down, bool was_down, bool is_up);

// Whether a key goes out as WM_SYSKEYDOWN/WM_SYSKEYUP: while Alt is held without Ctrl, for F10,
// and for every key when no window has the focus.
bool is_system_key(UINT vk, bool alt_down, bool ctrl_down, bool have_focus);

// The mouse message for a button going down or up. Double clicks and non-client areas pick the
// matching variants.
UINT button_message(MouseButton button, bool down, bool double_click, bool nonclient);

// The virtual key of a mouse button (VK_LBUTTON, ...), 0 for none.
UINT button_vk(MouseButton button);

// What the keyboard and the mouse buttons hold, as GetKeyState reports it: bit 0x8000 down, bit 1
// toggled (Caps Lock, Num Lock and Scroll Lock flip on each press). Left and right Shift, Ctrl and
// Alt are kept apart so releasing one side leaves the generic key down while the other is held.
class KeyState {
public:
    // Records a key going down; vk may be generic or sided. Returns whether it was already down.
    bool press(UINT vk, UINT scan, bool extended);
    void release(UINT vk, UINT scan, bool extended);
    bool is_down(UINT vk) const { return vk < 256 && (keys_[vk] & kDown) != 0; }
    bool is_toggled(UINT vk) const { return vk < 256 && (keys_[vk] & kToggled) != 0; }
    SHORT key_state(int vk) const;
    // MK_* flags for mouse messages.
    WPARAM mouse_flags() const;
    // Lets every key and button go but keeps the lock toggles (the desktop focus went elsewhere).
    void release_all();
    void reset() { keys_.fill(0); }

private:
    static constexpr uint8_t kDown = 0x80;
    static constexpr uint8_t kToggled = 0x01;
    UINT sided_key(UINT vk, UINT scan, bool extended) const;
    void update_generic(UINT generic, UINT left, UINT right);

    std::array<uint8_t, 256> keys_{};
};

// The generic virtual key a sided one stands for (VK_LSHIFT -> VK_SHIFT, ...); others unchanged.
UINT generic_vk(UINT vk);

// Tells a second click from a new one: same window, same button, within the double-click time of
// the first press and within the double-click rectangle around it. The click that completes a
// double click does not start another.
class DoubleClickDetector {
public:
    static constexpr uint32_t kTimeMs = 500;
    static constexpr int kWidth = 4;  // the rectangle around the first press, in pixels
    static constexpr int kHeight = 4;

    // Returns true when this press completes a double click.
    bool press(const void* target, MouseButton button, uint32_t time_ms, POINT screen_point);
    void reset() { armed_ = false; }

private:
    bool armed_ = false;
    const void* target_ = nullptr;
    MouseButton button_ = MouseButton::None;
    uint32_t time_ms_ = 0;
    POINT point_{0, 0};
};

}  // namespace plat::input
