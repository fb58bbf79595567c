// The event loop: reads what the server sends, keeps the backend's picture of its windows
// current, and turns input and desktop requests into backend events.
#include "backends/x11/x11_xkb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_buttons.h"
#include "backends/x11/x11_geometry.h"

namespace plat::x11 {
namespace {

// Whether a present of the whole surface reached the server after the event numbered `sequence`
// was made. A window's first frame is sent right after its map, before the exposure the map
// makes comes back: presenting it again would send every pixel twice, on a dense screen the
// largest part of the start-up. Sequence numbers wrap; the difference does not.
bool drawn_over_since(const TopLevel& w, uint32_t sequence) {
    return w.whole_present_mark && static_cast<int32_t>(sequence - *w.whole_present_mark) < 0;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Events carry the backend's own clock, which timers and double clicks also use; the server's
// timestamps count from elsewhere.
Event event_for(EventType type, xcb_window_t window, uint32_t time) {
    Event e;
    e.type = type;
    e.surface = window;
    e.time_ms = time;
    return e;
}

// Errors about a window that is already gone are races with its destruction, not faults.
bool is_window_race(uint8_t code) {
    return code == XCB_WINDOW || code == XCB_DRAWABLE || code == XCB_MATCH;
}

}  // namespace

void X11Backend::push(Event event) {
    events_.push_back(std::move(event));
}

// A state change goes ahead of the window's geometry changes still queued: the layer must know
// the window is maximised before it hears the maximised size, or it takes that size for the
// normal one it restores to.
void X11Backend::push_state(Event event) {
    const auto geometry = std::find_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.surface == event.surface && (e.type == EventType::Moved || e.type == EventType::Resized);
    });
    events_.insert(geometry, std::move(event));
}

void X11Backend::note_time(xcb_timestamp_t time) {
    if (time != XCB_CURRENT_TIME) last_time_ = time;
}

// The layer asks for events several times between two waits (every peek does), and a read of
// the socket that finds nothing is a system call for nothing: four of them per pointer motion.
// The socket is read after the wait saw it readable, and otherwise only once the last read is
// from an earlier millisecond, so a program that peeks in a loop without waiting still gets its
// input. Events xcb has already queued (read while it waited for a reply) always come first.
void X11Backend::read_events() {
    xcb_generic_event_t* event = xcb_poll_for_queued_event(c_);
    if (!event && (socket_readable_ || now_ms() != last_read_ms_)) {
        event = xcb_poll_for_event(c_);
        socket_readable_ = false;
        last_read_ms_ = now_ms();
    }
    for (; event; event = xcb_poll_for_queued_event(c_)) {
        handle(event);
        std::free(event);
    }
    check_connection();
}

bool X11Backend::poll_event(Event& event) {
    if (events_.empty()) read_events();
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

bool X11Backend::wait_event(Event& event, int timeout_ms) {
    const uint32_t start = now_ms();
    for (;;) {
        flush();
        if (poll_event(event)) return true;
        // Reading the events may have asked for something that gives the layer no event back
        // (the focus a window takes when it maps): it must reach the server before the wait.
        flush();
        int left = -1;
        if (timeout_ms >= 0) {
            const uint32_t spent = now_ms() - start;
            if (spent >= static_cast<uint32_t>(timeout_ms)) return false;
            left = timeout_ms - static_cast<int>(spent);
        }
        // Something other than the display woke the wait: the caller looks at its work again.
        const WaitResult woke = wait_for(xcb_get_file_descriptor(c_), left);
        socket_readable_ = socket_readable_ || woke.display;
        check_connection();
        if (!woke.display || woke.sources) return poll_event(event);
    }
}

void X11Backend::handle(const xcb_generic_event_t* event) {
    const uint8_t type = event->response_type & 0x7F;
    // The clipboard's errors are about the windows of clients it answers.
    if (clipboard_->handle_event(event)) return;
    if (type == 0) return on_error(reinterpret_cast<const xcb_generic_error_t*>(event));
    if (keyboard_ok_ && type == keyboard_.event_base()) return keyboard_.handle_xkb_event(event);
    if (display_.handle_event(event, randr_event_base_)) {
        push(event_for(EventType::DisplayChanged, 0, now_ms()));
        return;
    }
    switch (type) {
        case XCB_EXPOSE: {
            const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
            const TopLevel* w = find(e->window);
            if (e->count == 0 && w && !drawn_over_since(*w, event->full_sequence))
                push(event_for(EventType::Exposed, e->window, now_ms()));
            return;
        }
        case XCB_CONFIGURE_NOTIFY:
            return on_configure(*reinterpret_cast<const xcb_configure_notify_event_t*>(event));
        case XCB_MAP_NOTIFY:
            return on_map(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, true);
        case XCB_UNMAP_NOTIFY:
            return on_map(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false);
        case XCB_DESTROY_NOTIFY:
            return on_destroy(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        case XCB_REPARENT_NOTIFY:
            return on_reparent(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event));
        case XCB_PROPERTY_NOTIFY:
            return on_property(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        case XCB_CLIENT_MESSAGE:
            return on_client_message(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            return on_key(*reinterpret_cast<const xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            return on_button(*reinterpret_cast<const xcb_button_press_event_t*>(event), type == XCB_BUTTON_PRESS);
        case XCB_MOTION_NOTIFY:
            return on_motion(*reinterpret_cast<const xcb_motion_notify_event_t*>(event));
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            return on_focus(*reinterpret_cast<const xcb_focus_in_event_t*>(event), type == XCB_FOCUS_IN);
        default:
            return;
    }
}

// A protocol error never ends the program: the request that caused it is logged and dropped.
void X11Backend::on_error(const xcb_generic_error_t* error) {
    if (is_window_race(error->error_code) && !find(error->resource_id)) return;
    std::fprintf(stderr, "%s: X error %u (request %u.%u, resource 0x%x) ignored\n", program_invocation_short_name,
                 error->error_code, error->major_code, error->minor_code, error->resource_id);
}

// --- Geometry and states ----------------------------------------------------------------------

// Only another client destroys a window still in the table (the layer's own destruction removes
// it first). The window is forgotten at once, so the requests the layer sends it before it hears
// of the loss are races like any other, and the layer destroys its window as natively.
void X11Backend::on_destroy(xcb_window_t window) {
    TopLevel* w = find(window);
    if (!w) return;
    const SurfaceId owner = w->request.owner;
    windows_.erase(window);
    if (focused_ == window) focused_ = XCB_WINDOW_NONE;
    // The server has given the focus to the root as of now, later than any event's time the
    // layer would name: without a manager the owner takes it at once, at the current time.
    const TopLevel* o = find(owner);
    if (!display_.has_window_manager() && focused_ == XCB_WINDOW_NONE && o && o->viewable)
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, o->id, XCB_CURRENT_TIME);
    if (grabbed_ == window) grabbed_ = XCB_WINDOW_NONE;
    update_grabs();
    push(event_for(EventType::Destroyed, window, now_ms()));
}

void X11Backend::on_reparent(const xcb_reparent_notify_event_t& e) {
    if (TopLevel* w = find(e.window)) w->parent = e.parent;
}

// The server's word on where the window is. Without a window manager every request the layer
// made comes back once; echoes of requests overtaken by newer ones are skipped, so a fast drag
// does not make the layer's rectangle jump back.
void X11Backend::on_configure(const xcb_configure_notify_event_t& e) {
    TopLevel* w = find(e.window);
    if (!w) return;
    const bool synthetic = (e.response_type & 0x80) != 0;
    POINT origin{0, 0};
    if (!synthetic && w->parent != root_) {
        std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> at(
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w->parent, root_, 0, 0), nullptr));
        if (!at) return;
        origin = POINT{at->dst_x, at->dst_y};
    }
    const RECT rect = rect_from_configure(e, origin);
    if (!synthetic && w->configures_pending > 0 && --w->configures_pending > 0) return;
    if (EqualRect(&rect, &w->rect)) return;
    const bool sized = rect.right - rect.left != w->rect.right - w->rect.left ||
                       rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    w->rect = rect;
    if (EqualRect(&rect, &w->requested) && !display_.has_window_manager()) return;
    if (moved) {
        Event out = event_for(EventType::Moved, e.window, now_ms());
        out.x = rect.left;
        out.y = rect.top;
        push(std::move(out));
    }
    if (sized) {
        Event out = event_for(EventType::Resized, e.window, now_ms());
        out.width = rect.right - rect.left;
        out.height = rect.bottom - rect.top;
        push(std::move(out));
    }
}

void X11Backend::on_map(xcb_window_t window, bool mapped) {
    TopLevel* w = find(window);
    if (!w) return;
    w->viewable = mapped && w->mapped;
    if (w->viewable && w->focus_on_map) {
        w->focus_on_map = false;
        if (!display_.has_window_manager()) set_focus_now(*w);
    }
    update_grabs();
}

void X11Backend::read_wm_states(TopLevel& w) {
    auto cookie = xcb_get_property(c_, 0, w.id, atoms_._NET_WM_STATE, XCB_ATOM_ATOM, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(c_, cookie, nullptr));
    std::vector<xcb_atom_t> states;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    const ManagedState s = state_from_net_wm_state(states, atoms_);
    if (is_popup_kind(w.request.kind)) return;
    w.manager_sizes = s.maximized;
    if (s.hidden != w.minimized) {
        w.minimized = s.hidden;
        push_state(event_for(s.hidden ? EventType::Minimized : EventType::Restored, w.id, now_ms()));
    }
    if (!s.hidden && s.maximized != w.maximized) {
        w.maximized = s.maximized;
        push_state(event_for(s.maximized ? EventType::Maximized : EventType::Restored, w.id, now_ms()));
    }
}

void X11Backend::on_property(const xcb_property_notify_event_t& e) {
    TopLevel* w = find(e.window);
    if (!w) return;
    note_time(e.time);
    if (e.atom == atoms_._NET_WM_STATE && display_.has_window_manager()) read_wm_states(*w);
}

void X11Backend::on_client_message(const xcb_client_message_event_t& e) {
    if (e.type != atoms_.WM_PROTOCOLS || e.format != 32 || !find(e.window)) return;
    const xcb_atom_t protocol = e.data.data32[0];
    if (protocol == atoms_.WM_DELETE_WINDOW) {
        note_time(e.data.data32[1]);
        push(event_for(EventType::CloseRequested, e.window, now_ms()));
        return;
    }
    if (protocol != atoms_._NET_WM_PING) return;
    // The answer goes back to the root, with the root as its window (EWMH).
    xcb_client_message_event_t reply = e;
    reply.window = root_;
    char buffer[32];
    std::memcpy(buffer, &reply, sizeof reply);
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buffer);
    flush();
}

// --- Input ------------------------------------------------------------------------------------

void X11Backend::on_key(const xcb_key_press_event_t& e, bool down) {
    note_time(e.time);
    const xcb_window_t window = find(focused_) ? focused_ : (find(e.event) ? e.event : 0);
    if (!down) {
        const KeyIdentity key = keyboard_.release(e.detail);
        if (key.vk == 0) return;
        Event out = event_for(EventType::KeyUp, window, now_ms());
        out.vk = key.vk;
        out.scan = key.scan;
        out.extended = key.extended;
        push(std::move(out));
        return;
    }
    Keyboard::Press press = keyboard_.press(e.detail);
    if (press.key.vk == 0) {
        // A key without a virtual key of its own (a remapped spare keycode) still types.
        if (press.text.empty()) return;
        Event text = event_for(EventType::Text, window, now_ms());
        text.text = std::move(press.text);
        push(std::move(text));
        return;
    }
    Event out = event_for(EventType::KeyDown, window, now_ms());
    out.vk = press.key.vk;
    out.scan = press.key.scan;
    out.extended = press.key.extended;
    out.repeat = press.repeat;
    out.text = std::move(press.text);
    push(std::move(out));
}

void X11Backend::on_button(const xcb_button_press_event_t& e, bool down) {
    note_time(e.time);
    pointer_ = POINT{e.root_x, e.root_y};
    const xcb_window_t window = find(e.event) ? e.event : 0;
    if (const int notches = wheel_notches(e.detail)) {
        if (!down) return;
        Event out = event_for(EventType::MouseWheel, window, now_ms());
        out.x = e.root_x;
        out.y = e.root_y;
        out.wheel = notches;
        push(std::move(out));
        return;
    }
    const MouseButton button = translate_button(e.detail);
    if (button == MouseButton::None) return;
    if (down) {
        last_press_ = pointer_;
        last_button_ = button;
    }
    Event out = event_for(down ? EventType::MouseDown : EventType::MouseUp, window, now_ms());
    out.x = e.root_x;
    out.y = e.root_y;
    out.button = button;
    push(std::move(out));
}

void X11Backend::on_motion(const xcb_motion_notify_event_t& e) {
    note_time(e.time);
    pointer_ = POINT{e.root_x, e.root_y};
    Event out = event_for(EventType::MouseMove, find(e.event) ? e.event : 0, now_ms());
    out.x = e.root_x;
    out.y = e.root_y;
    push(std::move(out));
}

// Focus moving because a grab starts or ends, or between a window and the pointer's window, is
// not the desktop giving or taking the focus.
void X11Backend::on_focus(const xcb_focus_in_event_t& e, bool in) {
    if (!find(e.event)) return;
    if (in && e.mode == XCB_NOTIFY_MODE_UNGRAB) forget_keys_released_during_grab(e.event);
    if (e.mode == XCB_NOTIFY_MODE_GRAB || e.mode == XCB_NOTIFY_MODE_UNGRAB) return;
    if (e.detail == XCB_NOTIFY_DETAIL_POINTER || e.detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
    if (in) {
        focused_ = e.event;
    } else if (focused_ == e.event) {
        focused_ = XCB_WINDOW_NONE;
    }
    push(event_for(in ? EventType::FocusGained : EventType::FocusLost, e.event, now_ms()));
}

// A window manager's key grab (its window menu on Alt+Space, its switcher) takes the keyboard
// while a modifier is still down here; the release goes to the manager. Without asking the
// server the layer would hold Alt down from then on, and every key would arrive as a system key.
void X11Backend::forget_keys_released_during_grab(xcb_window_t window) {
    if (!keyboard_ok_) return;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c_, xcb_query_keymap(c_), nullptr);
    if (!reply) return;
    for (const KeyIdentity& key : keyboard_.forget_released(reply->keys)) {
        if (key.vk == 0) continue;
        Event out = event_for(EventType::KeyLost, window, now_ms());
        out.vk = key.vk;
        out.scan = key.scan;
        out.extended = key.extended;
        push(std::move(out));
    }
    std::free(reply);
}

}  // namespace plat::x11
