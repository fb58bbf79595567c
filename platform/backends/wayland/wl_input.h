// The seat: the pointer (moves, buttons, the wheel's discrete steps, the cursor) and the keyboard
// (the compositor's xkb keymap, our own key repeat, focus), translated into backend events in
// virtual screen coordinates.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <string>

#include "backends/wayland/wl_connection.h"
#include "backends/wayland/wl_cursors.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace plat::wl {

// The window a wl_surface of ours shows and the top-level window it belongs to; 0 when the
// surface is not one of our windows.
struct SurfaceIds {
    SurfaceId window = 0;
    SurfaceId root = 0;
    int buffer_scale = 1;  // device pixels per surface coordinate
};
using SurfaceResolver = std::function<SurfaceIds(wl_surface*)>;

class Input {
public:
    Input(Connection& connection, SurfaceResolver resolve);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void attach();  // once the seat and the shm are bound

    POINT pointer_position() const { return pointer_; }
    void set_cursor(CursorShape shape);
    void set_cursor_scale(double scale);
    // The serial of the latest button press, for an interactive move; 0 when none is held.
    uint32_t held_button_serial() const { return button_serial_; }
    // The press of the left button ended outside our sight (the compositor took the pointer).
    void release_left_button();

    // Milliseconds until the held key repeats, -1 when none repeats.
    int repeat_wait_ms(uint32_t now) const;
    void repeat_if_due(uint32_t now);
    // A window is going: nothing must refer to it any more.
    void forget(SurfaceId id);

private:
    friend struct SeatEvents;

    void on_capabilities(uint32_t caps);
    void on_pointer_enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void on_pointer_leave();
    void on_motion(wl_fixed_t x, wl_fixed_t y);
    void on_button(uint32_t serial, uint32_t code, uint32_t state);
    void on_axis(uint32_t axis, wl_fixed_t value);
    void on_axis_discrete(uint32_t axis, int32_t discrete);
    void on_frame() { discrete_seen_ = false; }
    void on_keymap(uint32_t format, int fd, uint32_t size);
    void on_keyboard_enter(wl_surface* surface);
    void on_keyboard_leave(wl_surface* surface);
    void on_key(uint32_t serial, uint32_t key, uint32_t state);
    void on_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void on_repeat_info(int32_t rate, int32_t delay);

    void push_wheel(int notches);
    int pointer_buffer_scale() const;
    Event key_event(EventType type, uint32_t key);
    bool ensure_keymap();  // false while the compositor has sent no usable keymap

    Connection& c_;
    SurfaceResolver resolve_;
    Cursors cursors_;
    wl_pointer* wl_pointer_ = nullptr;
    wl_keyboard* wl_keyboard_ = nullptr;

    SurfaceId pointer_surface_ = 0;  // the window under the pointer
    wl_surface* pointer_wl_surface_ = nullptr;
    POINT pointer_{0, 0};  // virtual screen coordinates
    uint32_t enter_serial_ = 0;
    uint32_t button_serial_ = 0;
    int buttons_held_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    bool discrete_seen_ = false;  // this frame's wheel motion came in steps
    double axis_rest_ = 0;        // continuous wheel motion not yet a whole step

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::string keymap_text_;      // the compositor's keymap, compiled when the keyboard is first used
    SurfaceId keyboard_root_ = 0;  // the top-level window with the keyboard focus
    int repeat_rate_ = 25, repeat_delay_ = 600;
    uint32_t repeat_key_ = 0;  // the key that repeats, 0 when none
    uint32_t next_repeat_ = 0;
};

}  // namespace plat::wl
