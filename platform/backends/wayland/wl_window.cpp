#include "backends/wayland/wl_window.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace plat::wl {

constexpr const char* kAppId = "vandrell";  // matches the desktop entry's name
constexpr int kConfigureWaitMs = 1000;      // a compositor that never configures must not hang us

struct WindowEvents {
    static void configure(void* data, xdg_surface*, uint32_t serial) {
        static_cast<WlWindow*>(data)->on_configure(serial);
    }
    static void toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
        bool maximized = false;
        const auto* begin = static_cast<const uint32_t*>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            maximized = maximized || begin[i] == XDG_TOPLEVEL_STATE_MAXIMIZED;
        static_cast<WlWindow*>(data)->on_toplevel_configure(width, height, maximized);
    }
    static void toplevel_close(void* data, xdg_toplevel*) { static_cast<WlWindow*>(data)->on_close(); }
    static void toplevel_bounds(void*, xdg_toplevel*, int32_t, int32_t) {}
    static void toplevel_capabilities(void*, xdg_toplevel*, wl_array*) {}
    static void popup_configure(void* data, xdg_popup*, int32_t x, int32_t y, int32_t width, int32_t height) {
        static_cast<WlWindow*>(data)->on_popup_configure(x, y, width, height);
    }
    static void popup_done(void* data, xdg_popup*) { static_cast<WlWindow*>(data)->on_popup_done(); }
    static void popup_repositioned(void*, xdg_popup*, uint32_t) {}
    static void frame_done(void* data, wl_callback*, uint32_t) { static_cast<WlWindow*>(data)->on_frame_done(); }
    static void minimize_taken(void* data, wl_callback*, uint32_t) {
        static_cast<WlWindow*>(data)->on_minimize_taken();
    }
    static void enter(void* data, wl_surface*, wl_output* output) { static_cast<WlWindow*>(data)->on_enter(output); }
    static void leave(void* data, wl_surface*, wl_output* output) { static_cast<WlWindow*>(data)->on_leave(output); }
};

namespace {

const xdg_surface_listener kSurfaceListener = {WindowEvents::configure};
const xdg_toplevel_listener kToplevelListener = {WindowEvents::toplevel_configure, WindowEvents::toplevel_close,
                                                 WindowEvents::toplevel_bounds, WindowEvents::toplevel_capabilities};
const xdg_popup_listener kPopupListener = {WindowEvents::popup_configure, WindowEvents::popup_done,
                                           WindowEvents::popup_repositioned};
const wl_callback_listener kFrameListener = {WindowEvents::frame_done};
const wl_callback_listener kMinimizeSyncListener = {WindowEvents::minimize_taken};
const wl_surface_listener kWlSurfaceListener = {WindowEvents::enter, WindowEvents::leave};

int width_of(const RECT& r) {
    return std::max<int>(r.right - r.left, 1);
}

int height_of(const RECT& r) {
    return std::max<int>(r.bottom - r.top, 1);
}

}  // namespace

WlWindow::WlWindow(Connection& connection, SurfaceId id, const SurfaceRequest& request, WindowFinder find)
    : c_(connection),
      id_(id),
      kind_(request.kind),
      owner_(request.owner),
      sizable_(request.sizable),
      title_(request.title),
      find_(std::move(find)) {
    c_.screen.place(id_, request.rect);
    reported_scale_ = wanted_scale();
    if (request.anchor.right > request.anchor.left && request.anchor.bottom > request.anchor.top)
        c_.screen.set_anchor(id_, request.anchor);
}

WlWindow::~WlWindow() {
    hide();
    c_.screen.forget(id_);
}

SurfaceId WlWindow::root() const {
    if (!is_popup_kind(kind_) || !owner_) return id_;
    WlWindow* owner = find_(owner_);
    return owner ? owner->root() : id_;
}

int WlWindow::width() const {
    return configured_width_ > 0 ? configured_width_ : width_of(c_.screen.rect(id_));
}

int WlWindow::height() const {
    return configured_height_ > 0 ? configured_height_ : height_of(c_.screen.rect(id_));
}

// --- Scale -------------------------------------------------------------------------------------

int WlWindow::wanted_scale() const {
    if (is_popup_kind(kind_) && owner_) {
        if (const WlWindow* owner = find_(owner_)) return owner->wanted_scale();
    }
    if (outputs_.empty()) return c_.largest_output_scale();
    int largest = 1;
    for (wl_output* output : outputs_) {
        const auto it = c_.output_scales.find(output);
        if (it != c_.output_scales.end()) largest = std::max(largest, it->second);
    }
    return largest;
}

void WlWindow::update_scale() {
    const int wanted = wanted_scale();
    if (wanted == reported_scale_) return;
    reported_scale_ = wanted;
    c_.push(make_event(EventType::DisplayChanged, id_));
}

void WlWindow::on_enter(wl_output* output) {
    outputs_.insert(output);
    update_scale();
}

void WlWindow::on_leave(wl_output* output) {
    outputs_.erase(output);
    update_scale();
}

// The buffer carries as many pixels per surface coordinate as the window manager drew it with,
// when that is the scale the compositor asked for; pixels drawn at another scale (PLAT_SCALE on a
// screen of scale 1) are shown one to a coordinate, as the compositor's own pixels.
void WlWindow::apply_buffer_scale() {
    const int wanted = wanted_scale();
    const bool drawn_at_wanted = source_->scale == DeviceScale::from_units(wanted * DeviceScale::kUnit);
    const bool can_scale = c_.globals.compositor_version >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
    const bool divides = source_->width % wanted == 0 && source_->height % wanted == 0;
    const int scale = drawn_at_wanted && can_scale && divides ? wanted : 1;
    if (scale == scale_) return;
    wl_surface_set_buffer_scale(surface_, scale);
    scale_ = scale;
    apply_size_limits();
}

// --- Mapping -----------------------------------------------------------------------------------

// A popup needs a mapped parent to hang from; without one it becomes a window of its own.
bool WlWindow::wants_popup() const {
    if (!is_popup_kind(kind_)) return false;
    WlWindow* parent = find_(owner_);
    return parent && parent->mapped();
}

void WlWindow::show(uint32_t grab_serial) {
    if (mapped()) return;
    surface_ = wl_compositor_create_surface(c_.globals.compositor);
    wl_surface_add_listener(surface_, &kWlSurfaceListener, this);
    xdg_surface_ = xdg_wm_base_get_xdg_surface(c_.globals.wm_base, surface_);
    xdg_surface_add_listener(xdg_surface_, &kSurfaceListener, this);
    if (wants_popup())
        map_popup(*find_(owner_), grab_serial);
    else
        map_toplevel();
    wl_surface_commit(surface_);
    // The first frame can only be committed after the first configure. A top-level window waits
    // for it when it presents that frame, so that the compositor's answer comes while the window
    // is painted; a popup waits here, since where the compositor put it is news the window
    // manager needs before it paints.
    if (popup_) {
        wait_for_configure();
    } else if (wl_display_flush(c_.globals.display) < 0 && errno != EAGAIN) {
        connection_lost();
    }
}

void WlWindow::map_toplevel() {
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, title_.c_str());
    xdg_toplevel_set_app_id(toplevel_, kAppId);
    WlWindow* owner = find_(owner_);
    if (owner && owner->toplevel()) xdg_toplevel_set_parent(toplevel_, owner->toplevel());
    if (c_.globals.decoration_manager) {
        // Our own frame and caption draw the window; the compositor is asked to add none.
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(c_.globals.decoration_manager, toplevel_);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    xdg_surface_set_window_geometry(xdg_surface_, 0, 0, to_surface(width()), to_surface(height()));
    apply_size_limits();
    if (want_maximized_) xdg_toplevel_set_maximized(toplevel_);
}

void WlWindow::map_popup(WlWindow& parent, uint32_t grab_serial) {
    const PositionerRequest request = c_.screen.popup_request(id_, parent.id());
    xdg_positioner* positioner = xdg_wm_base_create_positioner(c_.globals.wm_base);
    // The parent's surface coordinates: its device pixels over its buffer scale.
    const int s = parent.buffer_scale();
    xdg_positioner_set_size(positioner, std::max(request.width / s, 1), std::max(request.height / s, 1));
    const RECT& a = request.anchor;
    xdg_positioner_set_anchor_rect(positioner, a.left / s, a.top / s, std::max<int>((a.right - a.left) / s, 1),
                                   std::max<int>((a.bottom - a.top) / s, 1));
    // The left edges line up, as a list lines up with its box also when it is wider.
    xdg_positioner_set_anchor(positioner,
                              request.above ? XDG_POSITIONER_ANCHOR_TOP_LEFT : XDG_POSITIONER_ANCHOR_BOTTOM_LEFT);
    xdg_positioner_set_gravity(positioner,
                               request.above ? XDG_POSITIONER_GRAVITY_TOP_RIGHT : XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, request.offset.x / s, request.offset.y / s);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    popup_ = xdg_surface_get_popup(xdg_surface_, parent.shell_surface(), positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup_, &kPopupListener, this);
    xdg_surface_set_window_geometry(xdg_surface_, 0, 0, to_surface(width()), to_surface(height()));
    // The grab sends clicks outside the program's windows to us as the popup's end, as a
    // dropped list or a menu expects; it needs the press that opened the popup.
    const uint32_t serial = grab_serial ? grab_serial : c_.last_input_serial;
    grab_serial_ = c_.globals.seat ? serial : 0;
    if (grab_serial_) xdg_popup_grab(popup_, c_.globals.seat, grab_serial_);
}

void WlWindow::wait_for_configure() {
    // Usually the configure is in by now: what has arrived is read first, without a round trip.
    read_arrived();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureWaitMs);
    while (mapped() && !configured_ && std::chrono::steady_clock::now() < deadline) {
        if (wl_display_roundtrip(c_.globals.display) < 0) connection_lost();
    }
}

void WlWindow::read_arrived() {
    wl_display* d = c_.globals.display;
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0) connection_lost();
    }
    pollfd ready{wl_display_get_fd(d), POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) {
        if (wl_display_read_events(d) < 0) connection_lost();
    } else {
        wl_display_cancel_read(d);
    }
    if (wl_display_dispatch_pending(d) < 0) connection_lost();
}

void WlWindow::hide() {
    if (!mapped()) return;
    if (frame_) wl_callback_destroy(frame_);
    if (minimize_sync_) wl_callback_destroy(minimize_sync_);
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (popup_) xdg_popup_destroy(popup_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdg_surface_);
    wl_surface_destroy(surface_);
    buffers_.drop();
    frame_ = nullptr;
    minimize_sync_ = nullptr;
    minimized_ = false;
    decoration_ = nullptr;
    popup_ = nullptr;
    toplevel_ = nullptr;
    xdg_surface_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    has_content_ = false;
    scale_ = 1;  // a new surface starts at 1
    outputs_.clear();
    maximized_ = false;
    configured_width_ = configured_height_ = 0;
    damage_.clear();
    wl_display_flush(c_.globals.display);
}

// --- Configure ---------------------------------------------------------------------------------

// Sizes and places arrive in surface coordinates; the window manager's are device pixels.
void WlWindow::on_toplevel_configure(int width, int height, bool maximized) {
    pending_width_ = width * scale_;
    pending_height_ = height * scale_;
    pending_maximized_ = maximized;
}

void WlWindow::on_popup_configure(int x, int y, int width, int height) {
    const WlWindow* parent = find_(owner_);
    const int scale = parent ? parent->buffer_scale() : 1;
    pending_x_ = x * scale;
    pending_y_ = y * scale;
    pending_width_ = width * scale;
    pending_height_ = height * scale;
}

// A configure is applied as a whole: the state and size first go to the window manager, which
// lays the window out again and presents it at the new size.
void WlWindow::on_configure(uint32_t serial) {
    xdg_surface_ack_configure(xdg_surface_, serial);
    configured_ = true;
    if (popup_) {
        WlWindow* parent = find_(owner_);
        const RECT before = c_.screen.rect(id_);
        const RECT placed = c_.screen.popup_configured(id_, parent ? parent->id() : 0, pending_x_, pending_y_,
                                                       width_of(before), height_of(before));
        if (placed.left != before.left || placed.top != before.top) {
            Event moved = make_event(EventType::Moved, id_);
            moved.x = placed.left;
            moved.y = placed.top;
            c_.push(moved);
        }
        commit_pending();
        return;
    }
    if (pending_maximized_ != maximized_) {
        maximized_ = pending_maximized_;
        // A change the window manager asked for is no news to it.
        if (maximized_ != want_maximized_)
            c_.push(make_event(maximized_ ? EventType::Maximized : EventType::Restored, id_));
        want_maximized_ = maximized_;
        apply_size_limits();
    }
    configured_width_ = maximized_ ? pending_width_ : 0;
    configured_height_ = maximized_ ? pending_height_ : 0;
    // A new size is a new picture: all of it goes to the compositor with this configure.
    if (buffers_.width() != width() || buffers_.height() != height()) damage_.add(RECT{0, 0, width(), height()});
    const RECT r = c_.screen.rect(id_);
    if (pending_width_ > 0 && pending_height_ > 0 &&
        (pending_width_ != width_of(r) || pending_height_ != height_of(r))) {
        if (maximized_ || sizable_) {
            c_.screen.place(id_, RECT{r.left, r.top, r.left + pending_width_, r.top + pending_height_});
            Event resized = make_event(EventType::Resized, id_);
            resized.width = pending_width_;
            resized.height = pending_height_;
            c_.push(resized);
        }
    }
    commit_configure();
}

// An acknowledged configure takes effect with the next commit; with nothing new to draw, that is
// a commit of the picture already there.
void WlWindow::commit_configure() {
    if (!damage_.empty() || !has_content_) {
        commit_pending();
        return;
    }
    xdg_surface_set_window_geometry(xdg_surface_, 0, 0, to_surface(width()), to_surface(height()));
    wl_surface_commit(surface_);
}

void WlWindow::on_close() {
    c_.push(make_event(EventType::CloseRequested, root()));
}

// The compositor ended the popup (a click outside the program's windows): it is gone from the
// screen; the window manager still hides it as the click's own consequences say.
void WlWindow::on_popup_done() {
    hide();
}

// A window that cannot be resized keeps its size: minimum and maximum are both that size, and
// neither applies while it is maximised.
void WlWindow::apply_size_limits() {
    if (!toplevel_) return;
    if (sizable_ || maximized_ || want_maximized_) {
        xdg_toplevel_set_min_size(toplevel_, 0, 0);
        xdg_toplevel_set_max_size(toplevel_, 0, 0);
        return;
    }
    xdg_toplevel_set_min_size(toplevel_, to_surface(width()), to_surface(height()));
    xdg_toplevel_set_max_size(toplevel_, to_surface(width()), to_surface(height()));
}

// --- Presenting --------------------------------------------------------------------------------

void WlWindow::present(const Surface& pixels, const std::vector<RECT>& rects) {
    source_ = &pixels;
    for (const RECT& r : rects)
        damage_.add(r);
    // The first configure commits the frame as it is acknowledged.
    if (mapped() && !configured_) wait_for_configure();
    commit_pending();
}

void WlWindow::on_frame_done() {
    wl_callback_destroy(frame_);
    frame_ = nullptr;
    commit_pending();
}

// The buffer the next frame goes out in: the window's own pixels when the compositor reads them
// directly and has let go of the last frame; otherwise a spare, brought up to date with what
// changed since it last went out. Null when every buffer is still being read.
ShmBuffer* WlWindow::next_buffer() {
    buffers_.set_size(c_.globals.shm, width(), height());
    buffers_.add_damage(damage_.rects());
    const bool same_size = source_->width == width() && source_->height == height();
    ShmBuffer* own =
        same_size ? SharedPixels::instance().buffer_for(source_->pixels.data(), width(), height()) : nullptr;
    if (own && !own->busy()) return own;
    ShmBuffer* spare = buffers_.free_buffer();
    if (spare) spare->refresh_from(*source_);
    return spare;
}

// Commits what was presented, unless the compositor has not shown the last frame yet (its frame
// callback then commits) or both buffers are still being read (their release then does).
void WlWindow::commit_pending() {
    if (!mapped() || !configured_ || frame_ || damage_.empty() || !source_) return;
    ShmBuffer* buffer = next_buffer();
    if (!buffer) return;
    apply_buffer_scale();
    wl_surface_attach(surface_, buffer->handle(), 0, 0);
    const bool buffer_damage = c_.globals.compositor_version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const RECT& r : damage_.rects()) {
        if (buffer_damage)
            wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
        else
            wl_surface_damage(surface_, r.left / scale_, r.top / scale_, (r.right - r.left + scale_ - 1) / scale_ + 1,
                              (r.bottom - r.top + scale_ - 1) / scale_ + 1);
    }
    damage_.clear();
    xdg_surface_set_window_geometry(xdg_surface_, 0, 0, to_surface(width()), to_surface(height()));
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    wl_surface_commit(surface_);
    buffer->mark_busy();
    has_content_ = true;
    if (wl_display_flush(c_.globals.display) < 0 && errno != EAGAIN) connection_lost();
}

// --- Window operations -------------------------------------------------------------------------

void WlWindow::set_title(const std::string& utf8) {
    title_ = utf8;
    if (toplevel_) xdg_toplevel_set_title(toplevel_, title_.c_str());
}

void WlWindow::move(const RECT& rect) {
    const RECT before = c_.screen.rect(id_);
    c_.screen.place(id_, rect);
    const bool sized = width_of(before) != width_of(rect) || height_of(before) != height_of(rect);
    if (sized && toplevel_) apply_size_limits();
    // A popup's place on the desktop follows its virtual place; it hangs anew from its parent.
    const bool moved = before.left != rect.left || before.top != rect.top;
    if (popup_ && (moved || sized)) {
        hide();
        show();
    }
}

void WlWindow::set_maximized(bool maximized) {
    // The maximised size stays until the compositor configures the window as restored: a frame
    // of another size committed before that is a protocol error.
    want_maximized_ = maximized;
    if (!toplevel_) return;
    apply_size_limits();
    if (maximized)
        xdg_toplevel_set_maximized(toplevel_);
    else
        xdg_toplevel_unset_maximized(toplevel_);
}

// A configure the compositor sent before it took the request may still say activated: the
// window counts as minimised only from the answer to a sync sent after it.
void WlWindow::minimize() {
    if (!toplevel_) return;
    xdg_toplevel_set_minimized(toplevel_);
    if (minimize_sync_) wl_callback_destroy(minimize_sync_);
    minimize_sync_ = wl_display_sync(c_.globals.display);
    wl_callback_add_listener(minimize_sync_, &kMinimizeSyncListener, this);
}

void WlWindow::on_minimize_taken() {
    wl_callback_destroy(minimize_sync_);
    minimize_sync_ = nullptr;
    minimized_ = true;
}

bool WlWindow::take_unminimized() {
    const bool was = minimized_;
    minimized_ = false;
    return was;
}

// A compositor refuses a move of a surface it has not configured yet, as a protocol error that
// ends the connection; until then the caption drag is left to the window manager's own loop.
bool WlWindow::begin_move(uint32_t serial) {
    if (!toplevel_ || !configured_ || !c_.globals.seat || !serial) return false;
    xdg_toplevel_move(toplevel_, c_.globals.seat, serial);
    return true;
}

}  // namespace plat::wl
