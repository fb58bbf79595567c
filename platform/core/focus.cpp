// The keyboard focus: one window at a time, inside the active top-level window.
#include <map>

#include "accessibility/accessible_events.h"
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat::input {

void change_focus(Window* window) {
    Window* old = state().focus;
    if (old == window) return;
    state().focus = window;
    HWND old_handle = old ? old->handle : nullptr;
    HWND new_handle = window ? window->handle : nullptr;
    if (old) send_message(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(new_handle), 0);
    if (old) accessible_focus(old_handle, false);
    // The old window may have moved the focus elsewhere while it was told.
    Window* now = window_from_handle(new_handle);
    if (now && state().focus == now) send_message(now, WM_SETFOCUS, reinterpret_cast<WPARAM>(old_handle), 0);
    if (now && state().focus == now) accessible_focus(new_handle, true);
}

}  // namespace plat::input

using plat::input::state;

namespace {

HWND handle_of(const plat::Window* window) {
    return window ? window->handle : nullptr;
}

}  // namespace

extern "C" HWND WINAPI SetFocus(HWND hwnd) {
    HWND previous = handle_of(state().focus);
    if (!hwnd) {
        plat::input::change_focus(nullptr);
        return previous;
    }
    plat::Window* window = plat::window_or_fail(hwnd);
    if (!window) return nullptr;
    if (!window->enabled()) {
        plat::input::change_focus(nullptr);
        return previous;
    }
    plat::Window* top = plat::top_level_of(window);
    if (top != state().active) plat::activate_window(top, WA_ACTIVE);
    if (!plat::window_from_handle(hwnd)) return previous;
    plat::input::change_focus(window);
    return previous;
}

extern "C" HWND WINAPI GetFocus(void) {
    return handle_of(state().focus);
}

namespace plat::input {
namespace {

// Handles, not pointers: a remembered child may die while its window is inactive.
std::map<HWND, HWND>& remembered_focus() {
    static std::map<HWND, HWND> focus;
    return focus;
}

}  // namespace

void remember_focus(Window* top) {
    Window* focus = state().focus;
    if (focus && focus != top && is_within(focus, top)) remembered_focus()[top->handle] = focus->handle;
}

bool restore_focus(Window* top) {
    auto it = remembered_focus().find(top->handle);
    if (it == remembered_focus().end()) return false;
    Window* child = window_from_handle(it->second);
    remembered_focus().erase(it);
    if (!child || !is_within(child, top) || !child->enabled() || !child->visible()) return false;
    SetFocus(child->handle);
    return true;
}

void forget_remembered_focus(Window* window) {
    auto& focus = remembered_focus();
    for (auto it = focus.begin(); it != focus.end();) {
        if (it->first == window->handle || it->second == window->handle) {
            it = focus.erase(it);
        } else {
            ++it;
        }
    }
}

void reset_remembered_focus() {
    remembered_focus().clear();
}

}  // namespace plat::input
