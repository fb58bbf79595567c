// Input routing: backend events wait here raw and become messages only when the program asks
// for its next message, so capture, focus and window changes made while handling earlier
// messages decide where later input goes.
#include <deque>

#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat {
namespace {

std::deque<Event>& raw_events() {
    static std::deque<Event> events;
    return events;
}

// Consecutive moves collapse into the last one: only where the pointer ends up matters.
Event take_next_event() {
    auto& events = raw_events();
    Event event = events.front();
    events.pop_front();
    while (event.type == EventType::MouseMove && !events.empty() && events.front().type == EventType::MouseMove) {
        event = events.front();
        events.pop_front();
    }
    return event;
}

bool translate(const Event& event, MSG& msg) {
    switch (event.type) {
        case EventType::MouseMove:
        case EventType::MouseDown:
        case EventType::MouseUp:
        case EventType::MouseWheel:
            return input::translate_mouse_event(event, msg);
        case EventType::KeyDown:
        case EventType::KeyUp:
            return input::translate_key_event(event, msg);
        case EventType::KeyLost:
            input::forget_key(event);
            return false;
        case EventType::Text:
            return input::translate_text_event(event, msg);
        case EventType::CloseRequested:
        case EventType::FocusGained:
        case EventType::FocusLost:
            return input::translate_desktop_event(event, msg);
        default:
            return false;
    }
}

}  // namespace

namespace input {

void clear_raw_events() {
    raw_events().clear();
}

SharedState& state() {
    static SharedState shared;
    return shared;
}

bool is_within(const Window* node, const Window* ancestor) {
    for (const Window* w = node; w; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

std::vector<Window*> visible_top_levels() {
    std::vector<Window*> windows;
    HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD);
    for (; hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        Window* window = window_from_handle(hwnd);
        if (window && window->visible() && !window->destroying) windows.push_back(window);
    }
    return windows;
}

Window* window_of_surface(SurfaceId surface) {
    if (surface == 0) return nullptr;
    for (Window* window : visible_top_levels()) {
        if (window->surface_id == surface) return window;
    }
    return nullptr;
}

}  // namespace input

void push_input_event(const Event& event) {
    raw_events().push_back(event);
}

bool has_pending_input() {
    return !raw_events().empty();
}

bool next_input_message(MSG& msg) {
    while (!raw_events().empty()) {
        Event event = take_next_event();
        msg = MSG{};
        msg.time = event.time_ms;
        msg.pt = input::state().pointer;
        if (translate(event, msg)) return true;
    }
    return false;
}

std::string key_text_for(const MSG& msg) {
    const MSG& last = input::state().last_key_msg;
    bool same = last.hwnd == msg.hwnd && last.message == msg.message && last.wParam == msg.wParam &&
                last.lParam == msg.lParam && last.time == msg.time;
    return same ? input::state().last_key_text : std::string();
}

}  // namespace plat
