// Backend events that are not input: exposure, desktop moves and minimising, and the end of
// the session. Input events go to the input router.
#include "core/core_internal.h"
#include "core/display.h"
#include "core/window_manager.h"

namespace plat {
namespace {

int g_close_requests = 0;  // session-end requests since a window was last destroyed

Window* window_for_surface(SurfaceId id) {
    if (!id) return nullptr;
    for (Window* w : top_level_windows()) {
        if (w->surface_id == id) return w;
    }
    return nullptr;
}

Window* close_target() {
    for (Window* w : top_level_windows()) {
        if (w->active && w->visible()) return w;
    }
    for (Window* w : top_level_windows()) {
        if (w->visible()) return w;
    }
    return nullptr;
}

}  // namespace

// The session ends: close the active window as its close box would; when that does not get the
// program to leave (nothing closes), ask it to quit.
void end_session() {
    Window* target = close_target();
    if (!target || ++g_close_requests > 2) {
        PostQuitMessage(0);
        return;
    }
    post_message(target->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void note_window_destroyed() {
    g_close_requests = 0;
}

void drain_backend_events() {
    if (!has_backend()) return;
    Event event;
    while (backend().poll_event(event))
        handle_backend_event(event);
}

void handle_backend_event(const Event& device_event) {
    Window* w = window_for_surface(device_event.surface);
    Event event = logical_event(device_event, w);
    switch (event.type) {
        case EventType::Exposed:
            if (w && w->surface) w->surface->dirty.add(w->surface->bounds());
            return;
        case EventType::Moved:
            if (w) note_backend_move(w, POINT{event.x, event.y});
            return;
        case EventType::DisplayChanged:
            apply_scale_change(event.surface);
            return;
        case EventType::Minimized:
        case EventType::Restored:
            if (w) apply_backend_minimized(w, event.type == EventType::Minimized);
            return;
        case EventType::Maximized:
            if (w) apply_backend_maximized(w);
            return;
        case EventType::Resized:
            if (w) note_backend_resize(w, SIZE{event.width, event.height});
            return;
        case EventType::Quit:
            end_session();
            return;
        default:
            push_input_event(event);
            return;
    }
}

}  // namespace plat
