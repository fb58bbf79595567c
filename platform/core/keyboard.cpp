// Key events into key messages, and the key state the program reads back with GetKeyState.
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat::input {
namespace {

// With no focus window the keys still reach the active window, as system keys.
Window* key_target() {
    return state().focus ? state().focus : state().active;
}

void remember(const MSG& msg, const std::string& text) {
    state().last_key_msg = msg;
    state().last_key_text = text;
}

// Whether the key was down before this event: auto-repeat says so even when the press itself
// happened before we were watching.
bool record_key(const Event& event, bool down) {
    KeyState& keys = state().keys;
    if (!down) {
        keys.release(event.vk, event.scan, event.extended);
        return true;
    }
    bool was_down = keys.press(event.vk, event.scan, event.extended);
    return was_down || event.repeat;
}

void track_lone_alt(UINT vk, bool down, bool was_down) {
    if (!down || was_down) return;
    state().alt_alone = vk == VK_MENU;
}

// Alt+Tab belongs to whatever switches windows: the window manager when one runs (it takes the
// key before us), else the layer, as the system's own switcher does without a shell. The program
// never sees the Tab.
bool is_window_switch(UINT vk, bool down) {
    const KeyState& keys = state().keys;
    return down && vk == VK_TAB && keys.is_down(VK_MENU) && !keys.is_down(VK_CONTROL) && has_backend() &&
           !backend().has_window_manager();
}

}  // namespace

bool translate_key_event(const Event& event, MSG& msg) {
    bool down = event.type == EventType::KeyDown;
    UINT vk = generic_vk(event.vk);
    bool alt_before = state().keys.is_down(VK_MENU);
    bool was_down = record_key(event, down);
    track_lone_alt(vk, down, was_down);
    if (is_window_switch(vk, down)) {
        state().alt_alone = false;
        switch_windows(state().keys.is_down(VK_SHIFT));
        return false;
    }
    Window* target = key_target();
    if (!target) return false;
    const KeyState& keys = state().keys;
    // An Alt release is still a system key: Alt was held while the key went up.
    bool alt_for_choice = down ? keys.is_down(VK_MENU) : (alt_before || keys.is_down(VK_MENU));
    bool system = is_system_key(vk, alt_for_choice, keys.is_down(VK_CONTROL), state().focus != nullptr);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg.hwnd = target->handle;
    msg.message = message;
    msg.wParam = vk;
    msg.lParam = key_lparam(event.scan, event.extended, keys.is_down(VK_MENU), was_down, !down);
    remember(msg, down ? event.text : std::string());
    return true;
}

// Its release never reached us, so it was no lone Alt either: no menu opens.
void forget_key(const Event& event) {
    state().keys.release(event.vk, event.scan, event.extended);
    state().alt_alone = false;
}

// Text typed without a key of its own travels as a VK_PACKET key press carrying the text.
bool translate_text_event(const Event& event, MSG& msg) {
    Window* target = key_target();
    if (!target || event.text.empty()) return false;
    msg.hwnd = target->handle;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_PACKET;
    msg.lParam = key_lparam(0, false, false, false, false);
    remember(msg, event.text);
    return true;
}

}  // namespace plat::input

extern "C" SHORT WINAPI GetKeyState(int virtKey) {
    return plat::input::state().keys.key_state(virtKey);
}

// There is no thread of input apart from ours, so the asynchronous state is the same state.
extern "C" SHORT WINAPI GetAsyncKeyState(int virtKey) {
    return static_cast<SHORT>(plat::input::state().keys.key_state(virtKey) & 0x8000);
}
