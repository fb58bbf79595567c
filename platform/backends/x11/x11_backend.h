// The backend that shows windows on an X server through XCB. Sections of the class: the
// connection and the display state (x11_backend.cpp), top-level windows and their states
// (x11_windows.cpp), and the event loop (x11_events.cpp).
#pragma once

#include <xcb/xcb.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backends/backend.h"
#include "backends/x11/x11_atoms.h"
#include "backends/x11/x11_clipboard.h"
#include "backends/x11/x11_cursor.h"
#include "backends/x11/x11_display.h"
#include "backends/x11/x11_keyboard.h"
#include "backends/x11/x11_pixel_format.h"
#include "backends/x11/x11_present.h"

namespace plat {

std::unique_ptr<Backend> make_x11_backend();

namespace x11 {

struct TopLevel {
    xcb_window_t id = XCB_WINDOW_NONE;
    SurfaceRequest request;
    RECT rect{0, 0, 0, 0};       // where the server says the window is (root coordinates)
    RECT requested{0, 0, 0, 0};  // where the layer last asked for it
    int configures_pending = 0;  // requests not yet echoed by ConfigureNotify (no window manager)
    bool mapped = false;         // asked to be shown
    bool viewable = false;       // MapNotify seen, UnmapNotify not since
    bool focus_on_map = false;   // the layer gave it the focus before it could take it
    bool modal = false;
    bool maximized = false;  // as the window manager reports it
    bool minimized = false;
    // The window manager sizes the window (it maximised it): the layer's own moves are not sent.
    bool manager_sizes = false;
    xcb_window_t parent = XCB_WINDOW_NONE;  // the root, or a window manager's frame
    xcb_cursor_t cursor = XCB_CURSOR_NONE;
    std::unique_ptr<Presenter> presenter;
    // The sequence number of a request sent just before the latest present of the whole surface:
    // what the server exposed before it read that request is drawn over already.
    std::optional<uint32_t> whole_present_mark;
};

class X11Backend final : public Backend {
public:
    X11Backend() = default;
    ~X11Backend() override;

    bool open(std::string& error) override;
    const char* name() const override { return "x11"; }

    SIZE screen_size() const override { return display_.screen_size(); }
    RECT work_area() const override { return display_.work_area(); }
    std::vector<Monitor> monitors() const override { return display_.monitors(); }
    DisplayScale display_scale() const override { return display_.scale(); }
    bool has_window_manager() const override { return display_.has_window_manager(); }

    SurfaceId create_surface(const SurfaceRequest& request) override;
    void destroy_surface(SurfaceId id) override;
    void show_surface(SurfaceId id, bool visible) override;
    void move_surface(SurfaceId id, const RECT& asked) override;
    void raise_surface(SurfaceId id) override;
    void focus_surface(SurfaceId id) override;
    void set_title(SurfaceId id, const std::string& utf8) override;
    void set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) override;
    void set_icons(SurfaceId id, const std::vector<IconImage>& images) override;
    void minimize_surface(SurfaceId id) override;
    void maximize_surface(SurfaceId id, bool maximized) override;
    bool begin_move(SurfaceId id) override;
    void set_modal(SurfaceId id, bool modal) override;

    void present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) override;
    bool fills_solid_areas() const override { return true; }

    bool poll_event(Event& event) override;
    bool wait_event(Event& event, int timeout_ms) override;
    uint32_t now_ms() const override;
    void bell() override;

    void set_cursor(CursorShape shape) override;
    void set_cursor_scale(double scale) override;
    void capture_mouse(bool capture) override;
    POINT pointer_position() const override { return pointer_; }

    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& utf8) override;
    std::string primary_text() const override;
    void set_primary_text(const std::string& utf8) override;

private:
    // x11_backend.cpp
    bool connect(std::string& error);
    void make_leader();
    [[noreturn]] void connection_lost() const;
    void check_connection() const;
    void flush();

    // x11_windows.cpp
    TopLevel* find(xcb_window_t id);
    const TopLevel* find(xcb_window_t id) const;
    void send_to_root(xcb_window_t window, xcb_atom_t type, const uint32_t (&data)[5]);
    void set_focus_now(const TopLevel& w);
    void pass_focus_to_owner(const TopLevel& gone);
    bool has_focus(const TopLevel& w) const;
    void update_grabs();
    xcb_window_t grab_window() const;
    void write_state(TopLevel& w);

    // x11_events.cpp
    void read_events();
    void handle(const xcb_generic_event_t* event);
    void on_error(const xcb_generic_error_t* error);
    void on_configure(const xcb_configure_notify_event_t& e);
    void on_map(xcb_window_t window, bool mapped);
    void on_destroy(xcb_window_t window);
    void on_reparent(const xcb_reparent_notify_event_t& e);
    void on_property(const xcb_property_notify_event_t& e);
    void on_client_message(const xcb_client_message_event_t& e);
    void on_key(const xcb_key_press_event_t& e, bool down);
    void on_button(const xcb_button_press_event_t& e, bool down);
    void on_motion(const xcb_motion_notify_event_t& e);
    void on_focus(const xcb_focus_in_event_t& e, bool in);
    void forget_keys_released_during_grab(xcb_window_t window);
    void read_wm_states(TopLevel& w);
    void push(Event event);
    void push_state(Event event);
    void note_time(xcb_timestamp_t time);

    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    uint8_t depth_ = 24;
    xcb_visualid_t visual_ = 0;
    PixelFormat format_;  // the root visual's pixels
    Atoms atoms_;
    bool shm_ = false;
    uint8_t randr_event_base_ = 0;
    bool randr_ = false;
    xcb_window_t leader_ = XCB_WINDOW_NONE;  // hidden: the window group's leader and the clipboard's owner
    xcb_gcontext_t gc_ = 0;
    DisplayState display_;
    Keyboard keyboard_;
    bool keyboard_ok_ = false;
    std::unique_ptr<Cursors> cursors_;
    std::unique_ptr<Clipboard> clipboard_;
    std::map<xcb_window_t, TopLevel> windows_;
    std::deque<Event> events_;
    std::string program_;                           // WM_CLASS instance
    xcb_timestamp_t last_time_ = XCB_CURRENT_TIME;  // of the latest user event, for focus and selections
    POINT pointer_{0, 0};                           // where the latest pointer event put it
    POINT last_press_{0, 0};                        // where the latest button went down
    MouseButton last_button_ = MouseButton::None;   // which one
    CursorShape cursor_shape_ = CursorShape::Arrow;
    bool cursor_shown_ = false;  // set_cursor has put a shape on the windows
    double cursor_scale_ = 1;
    bool capture_ = false;
    xcb_window_t grabbed_ = XCB_WINDOW_NONE;  // the pointer grab's window
    bool keyboard_grabbed_ = false;
    xcb_window_t focused_ = XCB_WINDOW_NONE;  // ours with the X focus, as focus events say
    bool socket_readable_ = true;             // the wait saw data arrive that is not read yet
    uint32_t last_read_ms_ = 0;               // when the socket was last read
};

}  // namespace x11
}  // namespace plat
