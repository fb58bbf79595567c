// One small translator per SDL event family; window events go through a table.
#include "backends/sdl/sdl_events.h"

#include "backends/sdl/sdl_keys.h"

namespace plat::sdl {
namespace {

struct WindowEventRow {
    Uint8 sdl_event;
    EventType type;
};

// SHOWN, HIDDEN, SIZE_CHANGED, ENTER and LEAVE are left out: the window manager causes them
// itself or keeps that state on its own.
constexpr WindowEventRow kWindowEvents[] = {
    {SDL_WINDOWEVENT_CLOSE, EventType::CloseRequested}, {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained},
    {SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost}, {SDL_WINDOWEVENT_EXPOSED, EventType::Exposed},
    {SDL_WINDOWEVENT_MOVED, EventType::Moved},          {SDL_WINDOWEVENT_MINIMIZED, EventType::Minimized},
    {SDL_WINDOWEVENT_RESTORED, EventType::Restored},
};

bool start(const WindowFinder& find, Uint32 window_id, EventType type, Uint32 time, Event& out, WindowPlace& place) {
    if (!find(window_id, place)) return false;
    out = Event{};
    out.type = type;
    out.surface = place.surface;
    out.time_ms = time;
    return true;
}

// Key events go to the focus window whatever SDL says about its own keyboard focus, which is
// briefly null while the pointer is grabbed or released; dropping a key release then would leave
// a modifier held in the window manager's key state.
void start_keyboard(const WindowFinder& find, Uint32 window_id, EventType type, Uint32 time, Event& out) {
    WindowPlace place;
    if (start(find, window_id, type, time, out, place)) return;
    out = Event{};
    out.type = type;
    out.time_ms = time;
}

void set_point(Event& out, const WindowPlace& place, int x, int y) {
    const POINT p = to_screen(place, x, y);
    out.x = p.x;
    out.y = p.y;
}

bool translate_motion(const SDL_MouseMotionEvent& e, const WindowFinder& find, Event& out) {
    WindowPlace place;
    if (e.which == SDL_TOUCH_MOUSEID) return false;
    if (!start(find, e.windowID, EventType::MouseMove, e.timestamp, out, place)) return false;
    set_point(out, place, e.x, e.y);
    return true;
}

bool translate_button_event(const SDL_MouseButtonEvent& e, const WindowFinder& find, Event& out) {
    WindowPlace place;
    const EventType type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
    const MouseButton button = translate_button(e.button);
    if (e.which == SDL_TOUCH_MOUSEID || button == MouseButton::None) return false;
    if (!start(find, e.windowID, type, e.timestamp, out, place)) return false;
    set_point(out, place, e.x, e.y);
    out.button = button;
    return true;
}

bool translate_wheel(const SDL_MouseWheelEvent& e, const WindowFinder& find, Event& out) {
    WindowPlace place;
    const int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (e.which == SDL_TOUCH_MOUSEID || notches == 0) return false;
    if (!start(find, e.windowID, EventType::MouseWheel, e.timestamp, out, place)) return false;
    set_point(out, place, e.mouseX, e.mouseY);
    out.wheel = notches;
    return true;
}

bool translate_key_event(const SDL_KeyboardEvent& e, const WindowFinder& find, Event& out) {
    const KeyIdentity key = translate_key(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
    const EventType type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
    if (key.vk == 0) return false;
    start_keyboard(find, e.windowID, type, e.timestamp, out);
    out.vk = key.vk;
    out.scan = key.scan;
    out.extended = key.extended;
    out.repeat = e.repeat != 0;
    if (type == EventType::KeyDown) out.text = control_text(key.vk, e.keysym.mod);
    return true;
}

bool translate_text(const SDL_TextInputEvent& e, const WindowFinder& find, Event& out) {
    if (e.text[0] == '\0') return false;
    start_keyboard(find, e.windowID, EventType::Text, e.timestamp, out);
    out.text = e.text;
    return true;
}

bool is_minimize_or_restore(EventType type) {
    return type == EventType::Minimized || type == EventType::Restored;
}

bool translate_window(const SDL_WindowEvent& e, const WindowFinder& find, Event& out) {
    WindowPlace place;
    for (const WindowEventRow& row : kWindowEvents) {
        if (row.sdl_event != e.event) continue;
        if (!start(find, e.windowID, row.type, e.timestamp, out, place)) return false;
        // SDL reads a popup's unmapping as minimising it; popups are shown and hidden directly.
        if (place.popup && is_minimize_or_restore(row.type)) return false;
        if (row.type != EventType::Moved) return true;
        out.x = e.data1;
        out.y = e.data2;
        return true;
    }
    return false;
}

bool translate_quit(const SDL_QuitEvent& e, Event& out) {
    out = Event{};
    out.type = EventType::Quit;
    out.time_ms = e.timestamp;
    return true;
}

}  // namespace

POINT to_screen(const WindowPlace& place, int x, int y) {
    return POINT{place.origin.x + x, place.origin.y + y};
}

bool translate_event(const SDL_Event& in, const WindowFinder& find, Event& out) {
    switch (in.type) {
        case SDL_MOUSEMOTION:
            return translate_motion(in.motion, find, out);
        case SDL_MOUSEBUTTONDOWN:
            return translate_button_event(in.button, find, out);
        case SDL_MOUSEBUTTONUP:
            return translate_button_event(in.button, find, out);
        case SDL_MOUSEWHEEL:
            return translate_wheel(in.wheel, find, out);
        case SDL_KEYDOWN:
            return translate_key_event(in.key, find, out);
        case SDL_KEYUP:
            return translate_key_event(in.key, find, out);
        case SDL_TEXTINPUT:
            return translate_text(in.text, find, out);
        case SDL_WINDOWEVENT:
            return translate_window(in.window, find, out);
        case SDL_QUIT:
            return translate_quit(in.quit, out);
        default:
            return false;
    }
}

}  // namespace plat::sdl
