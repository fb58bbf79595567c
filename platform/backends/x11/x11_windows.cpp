// Top-level windows: made with every property the desktop reads before they are mapped, then
// shown, moved, raised, focused and given states, through the window manager when one runs.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_geometry.h"
#include "backends/x11/x11_properties.h"

namespace plat::x11 {
namespace {

constexpr uint32_t kTopLevelEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
constexpr uint32_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
constexpr uint32_t kIconicState = 3;        // WM_CHANGE_STATE's IconicState
constexpr uint32_t kMoveResizeMove = 8;     // _NET_WM_MOVERESIZE_MOVE
constexpr uint32_t kSourceApplication = 1;  // EWMH source indication

int width_of(const RECT& r) {
    return std::max<int>(r.right - r.left, 1);
}
int height_of(const RECT& r) {
    return std::max<int>(r.bottom - r.top, 1);
}

// X windows are at least 1 x 1; this is the rectangle the server will report for `r`.
RECT as_shown(const RECT& r) {
    return RECT{r.left, r.top, r.left + width_of(r), r.top + height_of(r)};
}

}  // namespace

TopLevel* X11Backend::find(xcb_window_t id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

const TopLevel* X11Backend::find(xcb_window_t id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

SurfaceId X11Backend::create_surface(const SurfaceRequest& request) {
    const xcb_window_t id = xcb_generate_id(c_);
    const RECT& r = request.rect;
    const bool popup = is_popup_kind(request.kind);
    // No background: nothing is painted before the layer's pixels arrive; the server keeps what
    // it can of them across a resize.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, popup ? 1u : 0u, kTopLevelEvents};
    xcb_create_window(
        c_, depth_, id, root_, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
        static_cast<uint16_t>(width_of(r)), static_cast<uint16_t>(height_of(r)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        visual_,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
        values);
    WindowProperties p;
    p.title = request.title;
    p.instance = program_;
    p.class_name = "Vandrell";
    p.request = request;
    p.transient_for = find(request.owner) ? request.owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    p.group = leader_;
    p.pid = static_cast<uint32_t>(getpid());
    write_window_properties(c_, atoms_, id, p);
    TopLevel& w = windows_[id];
    w.id = id;
    w.request = request;
    w.rect = w.requested = as_shown(r);
    w.parent = root_;
    return id;
}

void X11Backend::destroy_surface(SurfaceId id) {
    TopLevel* w = find(id);
    if (!w) return;
    const bool pass_focus = has_focus(*w);
    TopLevel closing;
    closing.id = w->id;
    closing.request = w->request;
    windows_.erase(id);
    xcb_destroy_window(c_, id);
    if (focused_ == id) focused_ = XCB_WINDOW_NONE;
    if (pass_focus) pass_focus_to_owner(closing);
    update_grabs();
    flush();
}

bool X11Backend::has_focus(const TopLevel& w) const {
    return focused_ == w.id;
}

// With no window manager the X focus falls to the root when its window goes; the desktop we
// imitate hands it to the owner.
void X11Backend::pass_focus_to_owner(const TopLevel& gone) {
    if (display_.has_window_manager()) return;
    if (const TopLevel* owner = find(gone.request.owner); owner && owner->viewable) set_focus_now(*owner);
}

void X11Backend::show_surface(SurfaceId id, bool visible) {
    TopLevel* w = find(id);
    if (!w || w->mapped == visible) return;
    w->mapped = visible;
    if (visible) {
        if (w->minimized) {
            // Leaving the iconic state is mapping again (ICCCM).
            w->minimized = false;
        }
        xcb_map_window(c_, id);
        if (is_popup_kind(w->request.kind)) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
    } else {
        const bool pass_focus = has_focus(*w);
        xcb_unmap_window(c_, id);
        // ICCCM: a withdrawn window tells the manager by a synthetic UnmapNotify as well.
        if (display_.has_window_manager() && !is_popup_kind(w->request.kind)) {
            xcb_unmap_notify_event_t e{};
            e.response_type = XCB_UNMAP_NOTIFY;
            e.event = root_;
            e.window = id;
            char buffer[32];
            std::memcpy(buffer, &e, sizeof e);
            xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           buffer);
        }
        w->viewable = false;
        if (pass_focus) pass_focus_to_owner(*w);
    }
    update_grabs();
    flush();
}

void X11Backend::move_surface(SurfaceId id, const RECT& asked) {
    TopLevel* w = find(id);
    if (!w) return;
    const RECT rect = as_shown(asked);
    if (w->manager_sizes && display_.has_window_manager()) return;
    const RECT& was = w->requested;
    uint16_t mask = 0;
    std::vector<uint32_t> values;
    if (rect.left != was.left || rect.left != w->rect.left) {
        mask |= XCB_CONFIG_WINDOW_X;
        values.push_back(static_cast<uint32_t>(rect.left));
    }
    if (rect.top != was.top || rect.top != w->rect.top) {
        mask |= XCB_CONFIG_WINDOW_Y;
        values.push_back(static_cast<uint32_t>(rect.top));
    }
    if (width_of(rect) != width_of(was) || width_of(rect) != width_of(w->rect)) {
        mask |= XCB_CONFIG_WINDOW_WIDTH;
        values.push_back(static_cast<uint32_t>(width_of(rect)));
    }
    if (height_of(rect) != height_of(was) || height_of(rect) != height_of(w->rect)) {
        mask |= XCB_CONFIG_WINDOW_HEIGHT;
        values.push_back(static_cast<uint32_t>(height_of(rect)));
    }
    if (!mask) return;
    w->requested = rect;
    if (!display_.has_window_manager()) ++w->configures_pending;
    // A window the user may not size keeps its size as the minimum; a new size moves it.
    if ((mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT)) && !w->request.sizable) {
        w->request.rect = rect;
        xcb_size_hints_t hints = size_hints_for(w->request, width_of(rect), height_of(rect));
        xcb_icccm_set_wm_normal_hints(c_, id, &hints);
    }
    xcb_configure_window(c_, id, mask, values.data());
    flush();
}

void X11Backend::raise_surface(SurfaceId id) {
    if (!find(id)) return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    flush();
}

void X11Backend::set_focus_now(const TopLevel& w) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w.id, last_time_);
}

void X11Backend::focus_surface(SurfaceId id) {
    TopLevel* w = find(id);
    if (!w) return;
    if (display_.has_window_manager()) {
        // EWMH: the manager decides; it raises and focuses the window when it agrees.
        const uint32_t data[5] = {kSourceApplication, last_time_, focused_, 0, 0};
        send_to_root(id, atoms_._NET_ACTIVE_WINDOW, data);
    } else if (w->viewable) {
        set_focus_now(*w);
    } else {
        // Focusing a window the server has not mapped yet fails; MapNotify finishes it.
        w->focus_on_map = true;
    }
    flush();
}

void X11Backend::set_title(SurfaceId id, const std::string& utf8) {
    if (!find(id)) return;
    write_title(c_, atoms_, id, utf8);
    flush();
}

void X11Backend::set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) {
    set_icons(id, {IconImage{width, height, argb}});
}

void X11Backend::set_icons(SurfaceId id, const std::vector<IconImage>& images) {
    if (!find(id)) return;
    write_icon(c_, atoms_, id, with_smaller_sizes(images));
    flush();
}

void X11Backend::send_to_root(xcb_window_t window, xcb_atom_t type, const uint32_t (&data)[5]) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    std::memcpy(e.data.data32, data, sizeof data);
    char buffer[32];
    std::memcpy(buffer, &e, sizeof e);
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buffer);
}

void X11Backend::minimize_surface(SurfaceId id) {
    TopLevel* w = find(id);
    if (!w) return;
    // Minimising is the window manager's business; with none there is nowhere to minimise to.
    if (!display_.has_window_manager()) {
        show_surface(id, false);
        return;
    }
    const uint32_t data[5] = {kIconicState, 0, 0, 0, 0};
    send_to_root(id, atoms_.WM_CHANGE_STATE, data);
    flush();
}

// With a window manager the manager maximises and sizes the window (the layer's own geometry
// for it is then not sent: a client that sizes its undecorated window to the screen is taken
// for a fullscreen one); without one the layer does it all itself.
void X11Backend::maximize_surface(SurfaceId id, bool maximized) {
    TopLevel* w = find(id);
    if (!w || !display_.has_window_manager() || is_popup_kind(w->request.kind)) return;
    w->manager_sizes = maximized;
    w->maximized = maximized;
    if (!w->mapped) {
        write_state(*w);
    } else {
        send_to_root(id, atoms_._NET_WM_STATE, maximize_request(maximized, atoms_).data);
    }
    flush();
}

// The manager moves the window, with its snapping and constraints, from where the button that
// started the drag went down.
bool X11Backend::begin_move(SurfaceId id) {
    TopLevel* w = find(id);
    if (!w || !display_.has_window_manager() || atoms_._NET_WM_MOVERESIZE == XCB_ATOM_NONE) return false;
    if (last_button_ == MouseButton::None) return false;
    // The button's implicit grab must end, or the manager cannot take the pointer.
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    grabbed_ = XCB_WINDOW_NONE;
    const uint32_t data[5] = {static_cast<uint32_t>(last_press_.x), static_cast<uint32_t>(last_press_.y),
                              kMoveResizeMove, static_cast<uint32_t>(last_button_), kSourceApplication};
    send_to_root(id, atoms_._NET_WM_MOVERESIZE, data);
    flush();
    return true;
}

void X11Backend::set_modal(SurfaceId id, bool modal) {
    TopLevel* w = find(id);
    if (!w || w->modal == modal) return;
    w->modal = modal;
    write_state(*w);
    flush();
}

// _NET_WM_STATE before mapping is the client's to write; afterwards the manager owns it and
// hears changes as requests.
void X11Backend::write_state(TopLevel& w) {
    if (w.mapped && display_.has_window_manager()) {
        const uint32_t data[5] = {w.modal ? 1u : 0u, atoms_._NET_WM_STATE_MODAL, 0, kSourceApplication, 0};
        send_to_root(w.id, atoms_._NET_WM_STATE, data);
        return;
    }
    std::vector<xcb_atom_t> states = initial_states(w.request.kind, atoms_);
    if (w.modal) states.push_back(atoms_._NET_WM_STATE_MODAL);
    if (w.maximized) {
        states.push_back(atoms_._NET_WM_STATE_MAXIMIZED_VERT);
        states.push_back(atoms_._NET_WM_STATE_MAXIMIZED_HORZ);
    }
    write_states(c_, atoms_, w.id, states);
}

// --- Pointer grabs ----------------------------------------------------------------------------

// While a popup is open or the layer captures the mouse, the pointer belongs to the program, so
// a click anywhere on the screen reaches it (and closes the popup). The topmost open popup
// takes the grab; otherwise the focus window.
xcb_window_t X11Backend::grab_window() const {
    for (const auto& [id, w] : windows_) {
        if (w.viewable && is_popup_kind(w.request.kind)) return id;
    }
    if (!capture_) return XCB_WINDOW_NONE;
    if (const TopLevel* w = find(focused_); w && w->viewable) return focused_;
    for (const auto& [id, w] : windows_) {
        if (w.viewable) return id;
    }
    return XCB_WINDOW_NONE;
}

void X11Backend::update_grabs() {
    const xcb_window_t want = grab_window();
    if (want == grabbed_) return;
    if (want == XCB_WINDOW_NONE) {
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        if (keyboard_grabbed_) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        keyboard_grabbed_ = false;
        grabbed_ = XCB_WINDOW_NONE;
        return;
    }
    const TopLevel* w = find(want);
    const auto pointer = xcb_grab_pointer(c_, 1, want, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                          XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME);
    xcb_discard_reply(c_, pointer.sequence);
    if (w && is_popup_kind(w->request.kind) && !keyboard_grabbed_) {
        const auto keys = xcb_grab_keyboard(c_, 1, want, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_discard_reply(c_, keys.sequence);
        keyboard_grabbed_ = true;
    }
    grabbed_ = want;
}

void X11Backend::capture_mouse(bool capture) {
    capture_ = capture;
    update_grabs();
    flush();
}

}  // namespace plat::x11
