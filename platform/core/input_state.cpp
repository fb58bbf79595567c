#include "core/input_state.h"

#include <cstdlib>

namespace plat::input {

LPARAM pack_point(POINT point) {
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(point.x)),
                      static_cast<WORD>(static_cast<int16_t>(point.y)));
}

POINT unpack_point(LPARAM lParam) {
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

LPARAM key_lparam(UINT scan, bool extended, bool alt_down, bool was_down, bool is_up) {
    DWORD bits = 1u | ((scan & 0xFFu) << 16);
    if (extended) bits |= 1u << 24;
    if (alt_down) bits |= 1u << 29;
    if (was_down) bits |= 1u << 30;
    if (is_up) bits |= 1u << 31;
    return static_cast<LPARAM>(bits);
}

bool is_system_key(UINT vk, bool alt_down, bool ctrl_down, bool have_focus) {
    if (!have_focus) return true;
    if (vk == VK_F10) return true;
    return alt_down && !ctrl_down;
}

UINT button_message(MouseButton button, bool down, bool double_click, bool nonclient) {
    UINT base = 0;
    switch (button) {
        case MouseButton::Left:
            base = WM_LBUTTONDOWN;
            break;
        case MouseButton::Right:
            base = WM_RBUTTONDOWN;
            break;
        case MouseButton::Middle:
            base = WM_MBUTTONDOWN;
            break;
        case MouseButton::None:
            return 0;
    }
    // Down, up and double click follow each other for every button.
    UINT msg = base + (down ? (double_click ? 2 : 0) : 1);
    if (!nonclient) return msg;
    // The non-client range has no middle button in this subset; it maps like the others.
    return msg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
}

UINT button_vk(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return VK_LBUTTON;
        case MouseButton::Right:
            return VK_RBUTTON;
        case MouseButton::Middle:
            return VK_MBUTTON;
        case MouseButton::None:
            return 0;
    }
    return 0;
}

UINT generic_vk(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

namespace {
bool is_lock_key(UINT vk) {
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}
}  // namespace

// The right Shift has its own scan code; the right Ctrl and Alt are extended keys.
UINT KeyState::sided_key(UINT vk, UINT scan, bool extended) const {
    switch (vk) {
        case VK_SHIFT:
            return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL:
            return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return extended ? VK_RMENU : VK_LMENU;
        default:
            return vk;
    }
}

void KeyState::update_generic(UINT generic, UINT left, UINT right) {
    bool down = is_down(left) || is_down(right);
    keys_[generic] = static_cast<uint8_t>((keys_[generic] & ~kDown) | (down ? kDown : 0));
}

bool KeyState::press(UINT vk, UINT scan, bool extended) {
    if (vk == 0 || vk >= 256) return false;
    UINT key = sided_key(vk, scan, extended);
    bool was_down = is_down(generic_vk(key));
    if (is_lock_key(key) && !is_down(key)) keys_[key] ^= kToggled;  // auto-repeat does not toggle again
    keys_[key] |= kDown;
    update_generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    update_generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    update_generic(VK_MENU, VK_LMENU, VK_RMENU);
    return was_down;
}

void KeyState::release(UINT vk, UINT scan, bool extended) {
    if (vk == 0 || vk >= 256) return;
    UINT key = sided_key(vk, scan, extended);
    keys_[key] &= static_cast<uint8_t>(~kDown);
    update_generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    update_generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    update_generic(VK_MENU, VK_LMENU, VK_RMENU);
}

SHORT KeyState::key_state(int vk) const {
    if (vk < 0 || vk >= 256) return 0;
    uint8_t bits = keys_[static_cast<size_t>(vk)];
    return static_cast<SHORT>(((bits & kDown) ? 0x8000 : 0) | ((bits & kToggled) ? 1 : 0));
}

WPARAM KeyState::mouse_flags() const {
    WPARAM flags = 0;
    if (is_down(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (is_down(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (is_down(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (is_down(VK_SHIFT)) flags |= MK_SHIFT;
    if (is_down(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

void KeyState::release_all() {
    for (auto& bits : keys_)
        bits &= static_cast<uint8_t>(~kDown);
}

bool DoubleClickDetector::press(const void* target, MouseButton button, uint32_t time_ms, POINT point) {
    bool is_double = armed_ && target == target_ && button == button_ && time_ms - time_ms_ <= kTimeMs &&
                     std::abs(point.x - point_.x) <= kWidth / 2 && std::abs(point.y - point_.y) <= kHeight / 2;
    armed_ = !is_double;
    target_ = target;
    button_ = button;
    time_ms_ = time_ms;
    point_ = point;
    return is_double;
}

}  // namespace plat::input
