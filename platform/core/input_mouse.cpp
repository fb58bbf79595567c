// Mouse events into mouse messages: the capture first, else the window under the pointer as the
// windows themselves answer WM_NCHITTEST; then WM_SETCURSOR, activation on a click, double clicks.
#include "core/input_router.h"
#include "core/rect_math.h"
#include "core/window_manager.h"

namespace plat::input {
namespace {

struct Target {
    Window* window = nullptr;
    int hit = HTNOWHERE;
};

// Children are searched topmost first; a window answering HTTRANSPARENT, or a disabled child,
// lets the point through to the windows beneath it and then to its parent.
Target find_in(Window* window, POINT screen) {
    if (rect_contains(client_rect_on_screen(window), screen)) {
        for (Window* child : window->children) {
            if (!child->visible() || !child->enabled() || !rect_contains(window_rect_on_screen(child), screen))
                continue;
            Target found = find_in(child, screen);
            if (found.window) return found;
        }
    }
    HWND hwnd = window->handle;
    int hit = static_cast<int>(static_cast<short>(send_message(window, WM_NCHITTEST, 0, pack_point(screen))));
    if (hit == HTTRANSPARENT || !window_from_handle(hwnd)) return {};
    return {window, hit};
}

Target window_under(POINT screen) {
    for (Window* top : visible_top_levels()) {
        if (!rect_contains(window_rect_on_screen(top), screen)) continue;
        Target found = find_in(top, screen);
        if (found.window) return found;
    }
    return {};
}

UINT message_for(const Event& event, bool double_click, bool nonclient) {
    if (event.type == EventType::MouseMove) return nonclient ? WM_NCMOUSEMOVE : WM_MOUSEMOVE;
    return button_message(event.button, event.type == EventType::MouseDown, double_click, nonclient);
}

void record_buttons(const Event& event) {
    state().pointer = POINT{event.x, event.y};
    UINT vk = button_vk(event.button);
    if (event.type == EventType::MouseDown) {
        state().keys.press(vk, 0, false);
        state().alt_alone = false;  // Alt with a click is no menu key
    }
    if (event.type == EventType::MouseUp) state().keys.release(vk, 0, false);
}

void fill(MSG& msg, Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    msg.hwnd = window->handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
}

bool to_capture(const Event& event, MSG& msg) {
    Window* window = state().capture;
    POINT client = screen_to_client(window, POINT{event.x, event.y});
    bool double_click = false;
    if (event.type == EventType::MouseDown) {
        bool second = state().clicks.press(window, event.button, event.time_ms, POINT{event.x, event.y});
        double_click = second && (window->cls->style & CS_DBLCLKS);
    }
    fill(msg, window, message_for(event, double_click, false), state().keys.mouse_flags(), pack_point(client));
    return true;
}

// A click into a disabled top-level only brings its enabled popup (a modal dialog) forward.
bool click_on_disabled(Window* top, const Event& event) {
    if (event.type != EventType::MouseDown) return false;
    if (Window* popup = enabled_popup_of(top)) activate_window(popup, WA_CLICKACTIVE);
    return false;
}

// Returns false when the click is to be eaten.
bool mouse_activate(Window* window, int hit, UINT message) {
    Window* top = top_level_of(window);
    if (top == state().active) return true;
    HWND top_handle = top->handle;
    LRESULT how =
        send_message(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top_handle), MAKELPARAM(hit, message));
    Window* still = window_from_handle(top_handle);
    if (still && (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT)) activate_window(still, WA_CLICKACTIVE);
    return how == MA_ACTIVATE || how == MA_NOACTIVATE;
}

bool to_window_under(const Event& event, MSG& msg) {
    POINT screen{event.x, event.y};
    Target target = window_under(screen);
    if (!target.window) return false;
    Window* top = top_level_of(target.window);
    if (!top->enabled()) return click_on_disabled(top, event);
    bool nonclient = target.hit != HTCLIENT;
    bool double_click = false;
    if (event.type == EventType::MouseDown) {
        bool second = state().clicks.press(target.window, event.button, event.time_ms, screen);
        double_click = second && (nonclient || (target.window->cls->style & CS_DBLCLKS));
    }
    UINT message = message_for(event, double_click, nonclient);
    HWND hwnd = target.window->handle;
    if (event.type == EventType::MouseDown && !mouse_activate(target.window, target.hit, message)) return false;
    Window* window = window_from_handle(hwnd);
    if (!window) return false;
    send_message(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(target.hit, message));
    window = window_from_handle(hwnd);
    if (!window) return false;
    if (nonclient) {
        fill(msg, window, message, static_cast<WPARAM>(target.hit), pack_point(screen));
    } else {
        fill(msg, window, message, state().keys.mouse_flags(), pack_point(screen_to_client(window, screen)));
    }
    return true;
}

// The wheel turns whatever has the keyboard focus, as natively.
bool to_focus(const Event& event, MSG& msg) {
    Window* window = state().focus ? state().focus : state().active;
    if (!window) return false;
    WPARAM wParam = MAKEWPARAM(state().keys.mouse_flags(), event.wheel * 120);
    fill(msg, window, WM_MOUSEWHEEL, wParam, pack_point(POINT{event.x, event.y}));
    return true;
}

}  // namespace

bool translate_mouse_event(const Event& event, MSG& msg) {
    record_buttons(event);
    msg.pt = state().pointer;
    if (event.type == EventType::MouseWheel) return to_focus(event, msg);
    if (state().capture) return to_capture(event, msg);
    return to_window_under(event, msg);
}

}  // namespace plat::input

extern "C" UINT WINAPI GetDoubleClickTime(void) {
    return plat::input::DoubleClickDetector::kTimeMs;
}
