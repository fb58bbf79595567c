// The Wayland backend. Sections: start-up and the globals, surfaces, presenting, events, the
// pointer, cursor and clipboard.
#include "backends/wayland/wl_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "backends/wayland/wl_buffers.h"
#include "backends/wayland/wl_clipboard.h"
#include "backends/wayland/wl_connection.h"
#include "backends/wayland/wl_input.h"
#include "backends/wayland/wl_window.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace plat {
namespace wl {

namespace {

wl_display* g_display = nullptr;  // the connection connection_lost() reports on

}  // namespace

void set_lost_display(wl_display* display) {
    g_display = display;
}

[[noreturn]] void connection_lost() {
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = g_display && wl_display_get_error(g_display) == EPROTO
                              ? wl_display_get_protocol_error(g_display, &interface, &id)
                              : 0;
    if (!interface) end_for_lost_display("lost the connection to the display");
    char what[256];
    std::snprintf(what, sizeof what, "lost the connection to the display (protocol error %u on %s@%u)", code,
                  interface->name, id);
    end_for_lost_display(what);
}

}  // namespace wl

namespace {

using wl::Connection;
using wl::WlWindow;

constexpr SIZE kScreenWithoutOutput{1024, 768};  // a compositor that names no output
// A compositor answers its first requests in milliseconds; this is for one that is busy.
constexpr int kStartAnswerLimitMs = 3000;

uint32_t monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

class WaylandBackend final : public Backend {
public:
    WaylandBackend();
    ~WaylandBackend() override;

    bool open(std::string& error) override;
    const char* name() const override { return "wayland"; }

    SIZE screen_size() const override;
    RECT work_area() const override;
    bool has_window_manager() const override { return true; }
    // The integer scale of the outputs the window is on (the largest), as the compositor says.
    double surface_scale(SurfaceId id) const override {
        settle();
        const WlWindow* w = find(id);
        return w ? w->wanted_scale() : 0;
    }

    SurfaceId create_surface(const SurfaceRequest& request) override;
    void destroy_surface(SurfaceId id) override;
    void show_surface(SurfaceId id, bool visible) override;
    void move_surface(SurfaceId id, const RECT& rect) override;
    void raise_surface(SurfaceId) override {}  // the compositor alone stacks windows
    void focus_surface(SurfaceId) override {}  // and gives the keyboard focus
    void set_title(SurfaceId id, const std::string& utf8) override;
    void set_icon(SurfaceId, int, int, const std::vector<uint32_t>&) override {}  // the desktop entry names it
    void minimize_surface(SurfaceId id) override;
    void maximize_surface(SurfaceId id, bool maximized) override;
    bool begin_move(SurfaceId id) override;

    void present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) override;

    bool poll_event(Event& event) override;
    bool wait_event(Event& event, int timeout_ms) override;
    uint32_t now_ms() const override { return monotonic_ms(); }

    void set_cursor(CursorShape shape) override { input_->set_cursor(shape); }
    // The windows' pixels are the compositor's (no buffer scale yet): the shapes grow with them.
    void set_cursor_scale(double scale) override { input_->set_cursor_scale(scale); }
    // The compositor keeps sending the pointer's events to the window a button went down in.
    void capture_mouse(bool) override {}
    POINT pointer_position() const override { return input_->pointer_position(); }

    std::string clipboard_text() const override { return clipboard_->text(); }
    void set_clipboard_text(const std::string& utf8) override { clipboard_->set_text(utf8); }

private:
    friend struct RegistryEvents;
    void on_global(uint32_t name, const char* interface, uint32_t version);
    // Waits, the first time only, for the compositor's answers to the binds of open().
    void settle() const;
    bool refuse(std::string& error, const std::string& why);
    // One round trip at start-up, bounded; false with `error` filled when it fails.
    bool answered(std::string& error, const std::string& at);
    WlWindow* find(SurfaceId id) const;
    wl::SurfaceIds resolve(wl_surface* surface) const;
    void hide_popups_of(SurfaceId id);
    uint32_t end_popups_beside(const WlWindow& shown);
    bool take(Event& event);
    bool read_events(int timeout_ms);

    Connection c_;
    std::unique_ptr<wl::Input> input_;
    std::unique_ptr<wl::Clipboard> clipboard_;
    std::map<SurfaceId, std::unique_ptr<WlWindow>> windows_;
    SurfaceId next_id_ = 1;
    wl_callback* binds_sync_ = nullptr;  // answered once the compositor has answered the binds
    mutable bool binds_answered_ = true;
};

// --- Start-up and the globals ------------------------------------------------------------------

struct RegistryEvents {
    static void global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandBackend*>(data)->on_global(name, interface, version);
    }
    static void global_remove(void*, wl_registry*, uint32_t) {}
    static void ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
    static void output_geometry(void* data, wl_output* output, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                                const char*, int32_t transform) {
        auto* c = static_cast<Connection*>(data);
        if (output != c->globals.output) return;
        const SIZE before = c->screen_size();
        c->globals.output_transform = transform;
        screen_changed(c, before);
    }
    static void output_mode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
        auto* c = static_cast<Connection*>(data);
        if (!(flags & WL_OUTPUT_MODE_CURRENT) || output != c->globals.output) return;
        const SIZE before = c->screen_size();
        c->globals.output_width = width;
        c->globals.output_height = height;
        screen_changed(c, before);
    }
    static void output_done(void*, wl_output*) {}
    static void output_scale(void* data, wl_output* output, int32_t scale) {
        auto* c = static_cast<Connection*>(data);
        int& known = c->output_scales[output];
        if (known == std::max(scale, 1)) return;
        const SIZE before = c->screen_size();
        known = std::max(scale, 1);
        if (output == c->globals.output) screen_changed(c, before);
        if (c->output_scales_changed) c->output_scales_changed();
    }
    // A change after start-up is news to the window manager: the screen and work area moved.
    static void screen_changed(Connection* c, const SIZE& before) {
        const SIZE now = c->screen_size();
        const bool known_before = before.cx > 0;
        if (known_before && (now.cx != before.cx || now.cy != before.cy))
            c->push(wl::make_event(EventType::DisplayChanged));
    }
    static void binds_answered(void* data, wl_callback* callback, uint32_t) {
        auto* backend = static_cast<WaylandBackend*>(data);
        wl_callback_destroy(callback);
        backend->binds_sync_ = nullptr;
        backend->binds_answered_ = true;
    }
    static void output_name(void*, wl_output*, const char*) {}
    static void output_description(void*, wl_output*, const char*) {}
};

const wl_registry_listener kRegistryListener = {RegistryEvents::global, RegistryEvents::global_remove};
const xdg_wm_base_listener kWmBaseListener = {RegistryEvents::ping};
const wl_callback_listener kBindsListener = {RegistryEvents::binds_answered};
const wl_output_listener kOutputListener = {
    RegistryEvents::output_geometry, RegistryEvents::output_mode, RegistryEvents::output_done,
    RegistryEvents::output_scale,    RegistryEvents::output_name, RegistryEvents::output_description,
};

template <class T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

WaylandBackend::WaylandBackend() {
    c_.clock = monotonic_ms;
    c_.output_scales_changed = [this] {
        for (auto& [id, w] : windows_)
            w->update_scale();
    };
    input_ = std::make_unique<wl::Input>(c_, [this](wl_surface* s) { return resolve(s); });
    clipboard_ = std::make_unique<wl::Clipboard>(c_, *this);
}

void WaylandBackend::on_global(uint32_t name, const char* interface, uint32_t version) {
    wl::Globals& g = c_.globals;
    const std::string_view is(interface);
    if (is == wl_compositor_interface.name) {
        g.compositor_version = std::min(version, 4u);
        g.compositor = bind<wl_compositor>(g.registry, name, &wl_compositor_interface, version, 4);
    } else if (is == wl_shm_interface.name) {
        g.shm = bind<wl_shm>(g.registry, name, &wl_shm_interface, version, 1);
    } else if (is == xdg_wm_base_interface.name) {
        g.wm_base = bind<xdg_wm_base>(g.registry, name, &xdg_wm_base_interface, version, 3);
        xdg_wm_base_add_listener(g.wm_base, &kWmBaseListener, nullptr);
    } else if (is == wl_seat_interface.name && !g.seat) {
        g.seat_version = std::min(version, 5u);
        g.seat = bind<wl_seat>(g.registry, name, &wl_seat_interface, version, 5);
    } else if (is == wl_output_interface.name) {
        // The first output gives the virtual screen its size; every output's scale counts.
        auto* output = bind<wl_output>(g.registry, name, &wl_output_interface, version, 2);
        c_.output_scales[output] = 1;
        if (!g.output) g.output = output;
        wl_output_add_listener(output, &kOutputListener, &c_);
    } else if (is == wl_data_device_manager_interface.name) {
        g.data_device_manager =
            bind<wl_data_device_manager>(g.registry, name, &wl_data_device_manager_interface, version, 3);
    } else if (is == zxdg_decoration_manager_v1_interface.name) {
        g.decoration_manager =
            bind<zxdg_decoration_manager_v1>(g.registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    }
}

bool WaylandBackend::refuse(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// The display's name for messages: what WAYLAND_DISPLAY says, or libwayland's default.
std::string display_name() {
    const char* named = std::getenv("WAYLAND_DISPLAY");
    return named && *named ? named : "wayland-0";
}

enum class Answer { Given, None, Failed };

// Dispatches what the compositor sends until `done` is set, at most limit_ms: what listens at the
// socket may be no compositor (a program that never answers, or one of another protocol), and
// wl_display_roundtrip would wait for it for ever.
Answer wait_until(wl_display* d, const bool& done, int limit_ms) {
    const uint32_t deadline = monotonic_ms() + static_cast<uint32_t>(limit_ms);
    Answer answer = Answer::None;
    while (answer == Answer::None) {
        if (wl_display_dispatch_pending(d) < 0) {
            answer = Answer::Failed;
            break;
        }
        if (done) {
            answer = Answer::Given;
            break;
        }
        const int left = static_cast<int32_t>(deadline - monotonic_ms());
        if (left <= 0) break;
        if (wl_display_prepare_read(d) != 0) continue;
        if (wl_display_flush(d) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(d);
            answer = Answer::Failed;
            break;
        }
        // While the compositor answers the first requests.
        run_work_while_connecting();
        pollfd p{wl_display_get_fd(d), POLLIN, 0};
        if (poll(&p, 1, left) > 0) {
            if (wl_display_read_events(d) < 0) answer = Answer::Failed;
        } else {
            wl_display_cancel_read(d);
        }
    }
    return answer;
}

// A round trip at start-up with a limit.
Answer roundtrip_within(wl_display* d, int limit_ms) {
    bool done = false;
    static const wl_callback_listener kDone = {
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback* sync = wl_display_sync(d);
    wl_callback_add_listener(sync, &kDone, &done);
    const Answer answer = wait_until(d, done, limit_ms);
    wl_callback_destroy(sync);
    return answer;
}

bool WaylandBackend::answered(std::string& error, const std::string& at) {
    switch (roundtrip_within(c_.globals.display, kStartAnswerLimitMs)) {
        case Answer::Given:
            return true;
        case Answer::None:
            return refuse(error, "nothing answers as a Wayland compositor" + at);
        case Answer::Failed:
            break;
    }
    return refuse(error, "the Wayland compositor closed the connection" + at);
}

bool WaylandBackend::open(std::string& error) {
    wl::Globals& g = c_.globals;
    // A socket named without a path lives in XDG_RUNTIME_DIR; without it libwayland would print
    // a line of its own before failing.
    const char* named = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((!named || named[0] != '/') && (!runtime || runtime[0] != '/'))
        return refuse(error, "XDG_RUNTIME_DIR is not set, so WAYLAND_DISPLAY=" + display_name() + " names no socket");
    // So is a path too long for a socket's address.
    const std::string path =
        named && named[0] == '/' ? std::string(named) : std::string(runtime) + "/" + display_name();
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return refuse(error, "the socket path of WAYLAND_DISPLAY=" + display_name() + " is longer than " +
                                 std::to_string(sizeof(sockaddr_un::sun_path) - 1) + " bytes");
    g.display = wl_display_connect(nullptr);
    if (!g.display) return refuse(error, "no Wayland compositor answers at WAYLAND_DISPLAY=" + display_name());
    wl::set_lost_display(g.display);
    g.registry = wl_display_get_registry(g.display);
    wl_registry_add_listener(g.registry, &kRegistryListener, this);
    const std::string at = " (WAYLAND_DISPLAY=" + display_name() + ")";
    if (!answered(error, at)) return false;
    if (!g.wm_base) return refuse(error, "the Wayland compositor does not offer xdg_wm_base (xdg-shell)" + at);
    if (!g.compositor) return refuse(error, "the Wayland compositor does not offer wl_compositor" + at);
    if (!g.shm) return refuse(error, "the Wayland compositor does not offer wl_shm" + at);
    wl::SharedPixels::instance().connect(g.shm);
    set_pixel_memory(&wl::SharedPixels::instance());
    input_->attach();
    clipboard_->attach();
    // The output's mode and scale, the seat's devices and the keymap arrive in answer to the
    // binds. What needs them first waits for that answer (settle()); until then the program goes
    // on with its own start-up.
    binds_sync_ = wl_display_sync(g.display);
    wl_callback_add_listener(binds_sync_, &kBindsListener, this);
    binds_answered_ = false;
    if (wl_display_flush(g.display) < 0 && errno != EAGAIN)
        return refuse(error, "the Wayland compositor closed the connection" + at);
    return true;
}

void WaylandBackend::settle() const {
    if (binds_answered_) return;
    // A compositor that does not answer in time leaves the defaults; one that is gone ends us.
    if (wait_until(c_.globals.display, binds_answered_, kStartAnswerLimitMs) == Answer::Failed) wl::connection_lost();
    binds_answered_ = true;
}

WaylandBackend::~WaylandBackend() {
    wl::Globals& g = c_.globals;
    if (!g.display) return;
    if (binds_sync_) wl_callback_destroy(binds_sync_);
    windows_.clear();
    wl::ShmBuffer::delete_orphans();
    wl::SharedPixels::instance().disconnect();
    clipboard_.reset();
    input_.reset();
    // Every proxy goes before the connection: libwayland frees none of them on disconnect.
    if (g.decoration_manager) zxdg_decoration_manager_v1_destroy(g.decoration_manager);
    if (g.data_device_manager) wl_data_device_manager_destroy(g.data_device_manager);
    for (const auto& [output, scale] : c_.output_scales)
        wl_output_destroy(output);
    if (g.seat) wl_seat_destroy(g.seat);
    if (g.wm_base) xdg_wm_base_destroy(g.wm_base);
    if (g.shm) wl_shm_destroy(g.shm);
    if (g.compositor) wl_compositor_destroy(g.compositor);
    if (g.registry) wl_registry_destroy(g.registry);
    wl_display_flush(g.display);
    wl_display_disconnect(g.display);
}

// In the compositor's coordinates, as the windows' sizes are: the logical pixels the program's
// API speaks, whatever the output's scale.
SIZE WaylandBackend::screen_size() const {
    settle();
    const SIZE s = c_.screen_size();
    return s.cx > 0 ? s : kScreenWithoutOutput;
}

// Wayland does not say where panels are; the compositor keeps maximised windows clear of them.
RECT WaylandBackend::work_area() const {
    const SIZE s = screen_size();
    return RECT{0, 0, s.cx, s.cy};
}

// --- Surfaces ----------------------------------------------------------------------------------

WlWindow* WaylandBackend::find(SurfaceId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

wl::SurfaceIds WaylandBackend::resolve(wl_surface* surface) const {
    if (!surface) return {};
    for (const auto& [id, w] : windows_) {
        if (w->surface() == surface) return wl::SurfaceIds{id, w->root(), w->buffer_scale()};
    }
    return {};
}

SurfaceId WaylandBackend::create_surface(const SurfaceRequest& request) {
    settle();
    const SurfaceId id = next_id_++;
    windows_[id] = std::make_unique<WlWindow>(c_, id, request, [this](SurfaceId owner) { return find(owner); });
    return id;
}

// A popup must go before the window it hangs from.
void WaylandBackend::hide_popups_of(SurfaceId id) {
    for (auto& [popup_id, w] : windows_) {
        if (w->owner() != id || !w->is_popup()) continue;
        hide_popups_of(popup_id);
        w->hide();
    }
}

void WaylandBackend::destroy_surface(SurfaceId id) {
    if (!find(id)) return;
    hide_popups_of(id);
    input_->forget(id);
    windows_.erase(id);
}

// The compositor takes a grabbing popup only on the topmost popup, and ends the connection of a
// client that makes one elsewhere (a menu opened while a combo box's list is dropped). A popup
// that shows first ends every popup outside its own chain of owners, as a compositor ends them
// when a click goes elsewhere; natively too the list closes when the menu opens. Returns the
// serial their grab named: the key that opens the menu went to that grab, and a compositor may
// take only the press that began it for the new one.
uint32_t WaylandBackend::end_popups_beside(const WlWindow& shown) {
    std::vector<SurfaceId> chain;
    for (const WlWindow* w = &shown; w; w = w->owner() ? find(w->owner()) : nullptr)
        chain.push_back(w->id());
    uint32_t serial = 0;
    for (auto& [id, w] : windows_) {
        if (!w->is_popup() || std::find(chain.begin(), chain.end(), id) != chain.end()) continue;
        if (w->grab_serial()) serial = w->grab_serial();
        // A popup's own popups go before it: only the topmost may go.
        hide_popups_of(id);
        w->hide();
    }
    return serial;
}

void WaylandBackend::show_surface(SurfaceId id, bool visible) {
    WlWindow* w = find(id);
    if (!w) return;
    if (visible) {
        w->show(is_popup_kind(w->kind()) ? end_popups_beside(*w) : 0);
        return;
    }
    hide_popups_of(id);
    w->hide();
}

void WaylandBackend::move_surface(SurfaceId id, const RECT& rect) {
    if (WlWindow* w = find(id)) w->move(rect);
}

void WaylandBackend::set_title(SurfaceId id, const std::string& utf8) {
    if (WlWindow* w = find(id)) w->set_title(utf8);
}

void WaylandBackend::minimize_surface(SurfaceId id) {
    if (WlWindow* w = find(id)) w->minimize();
}

void WaylandBackend::maximize_surface(SurfaceId id, bool maximized) {
    if (WlWindow* w = find(id)) w->set_maximized(maximized);
}

// The compositor moves the window itself and keeps the button's release; the window manager
// hears of the release at once so that no button stays held.
bool WaylandBackend::begin_move(SurfaceId id) {
    WlWindow* w = find(id);
    if (!w || !w->begin_move(input_->held_button_serial())) return false;
    input_->release_left_button();
    wl_display_flush(c_.globals.display);
    return true;
}

// --- Presenting --------------------------------------------------------------------------------

void WaylandBackend::present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) {
    if (WlWindow* w = find(id)) w->present(pixels, rects);
}

// --- Events ------------------------------------------------------------------------------------

// xdg-shell has no word for coming back from minimised: the compositor shows the window again
// and gives it the keyboard (weston's switcher). The window manager hears of the restore first,
// or it would keep the window a minimised one that takes no clicks.
bool WaylandBackend::take(Event& event) {
    if (c_.events.empty()) return false;
    event = std::move(c_.events.front());
    c_.events.pop_front();
    WlWindow* w = event.type == EventType::FocusGained ? find(event.surface) : nullptr;
    if (w && w->take_unminimized()) {
        c_.events.push_front(std::move(event));
        event = wl::make_event(EventType::Restored, w->id());
    }
    return true;
}

// Dispatches what the compositor sent, waiting up to timeout_ms (-1: no limit) for something to
// arrive; a connection that fails on the way ends the program. True when one of the layer's wait
// sources did work the program must look at.
bool WaylandBackend::read_events(int timeout_ms) {
    wl_display* d = c_.globals.display;
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0) wl::connection_lost();
    }
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        wl::connection_lost();
    }
    const WaitResult woke = wait_for(wl_display_get_fd(d), timeout_ms);
    if (woke.display) {
        if (wl_display_read_events(d) < 0) wl::connection_lost();
    } else {
        wl_display_cancel_read(d);
    }
    if (wl_display_dispatch_pending(d) < 0) wl::connection_lost();
    return woke.sources;
}

bool WaylandBackend::poll_event(Event& event) {
    if (take(event)) return true;
    input_->repeat_if_due(now_ms());
    if (take(event)) return true;
    read_events(0);
    return take(event);
}

bool WaylandBackend::wait_event(Event& event, int timeout_ms) {
    const uint32_t deadline = now_ms() + static_cast<uint32_t>(std::max(timeout_ms, 0));
    for (;;) {
        const uint32_t now = now_ms();
        input_->repeat_if_due(now);
        if (take(event)) return true;
        const int left = timeout_ms < 0 ? -1 : std::max(static_cast<int>(static_cast<int32_t>(deadline - now)), 0);
        const int repeat = input_->repeat_wait_ms(now);
        const int wait = repeat >= 0 && (left < 0 || repeat < left) ? repeat : left;
        const bool sources_worked = read_events(wait);
        if (take(event)) return true;
        if (sources_worked) return false;
        if (timeout_ms >= 0 && static_cast<int32_t>(deadline - now_ms()) <= 0) return false;
    }
}

}  // namespace

std::unique_ptr<Backend> make_wayland_backend() {
    return std::make_unique<WaylandBackend>();
}

}  // namespace plat
