// What input handling does when windows go away: nothing may keep pointing at a dying window,
// and when the active window leaves, its owner or the next window takes over.
#include "accessibility/accessible_events.h"
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat {
namespace {

// The focus and the capture leave a window that is hidden or dies, and everything inside it.
void drop_references(Window* window, bool quietly) {
    auto& shared = input::state();
    if (shared.capture && input::is_within(shared.capture, window)) {
        if (quietly) {
            shared.capture = nullptr;
            if (has_backend()) backend().capture_mouse(false);
        } else {
            input::change_capture(nullptr);
        }
    }
    if (shared.focus && input::is_within(shared.focus, window)) {
        if (quietly)
            shared.focus = nullptr;
        else
            input::change_focus(nullptr);
    }
}

void hand_over_activation(Window* leaving) {
    if (input::state().active != leaving) return;
    input::state().active = nullptr;
    leaving->active = false;
    if (Window* next = input::successor_of(leaving)) {
        activate_window(next, WA_ACTIVE);
        return;
    }
    // Nothing of ours takes over: the desktop activates another program.
    input::tell_application_activation(false, leaving);
}

}  // namespace

void forget_window(Window* window) {
    if (!window) return;
    accessible_destroyed(window->handle);
    drop_references(window, true);
    input::forget_remembered_focus(window);
    input::forget_caret_owner(window);
    input::forget_caption_press(window);
    input::state().clicks.reset();  // a new window may come to live at the same address
    // Only a real destruction hands activation on; throwing every window away (tests) sends nothing.
    if (window->destroying) {
        hand_over_activation(window);
    } else if (input::state().active == window) {
        input::state().active = nullptr;
    }
}

// A hidden window is told it lost the activation first, so it remembers its focused child for
// when it comes back; only then do the focus and the capture leave it.
void window_hidden(Window* window) {
    if (!window) return;
    HWND hwnd = window->handle;
    if (!window->is_child() && input::state().active == window) activate_window(input::successor_of(window), WA_ACTIVE);
    window = window_from_handle(hwnd);
    if (window) drop_references(window, false);
}

void reset_input() {
    auto& shared = input::state();
    shared = input::SharedState{};
    input::reset_remembered_focus();
    input::reset_caret();
    input::reset_cursor();
    input::clear_raw_events();
}

}  // namespace plat
