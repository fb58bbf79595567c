// One top-level surface of the window manager on the compositor: an xdg_toplevel for ordinary
// windows and dialogs, an xdg_popup for drop-down lists and menus. Sections: mapping and
// unmapping, configure, presenting, the desktop's window operations.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "backends/wayland/wl_buffers.h"
#include "backends/wayland/wl_connection.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;

namespace plat::wl {

class WlWindow;
using WindowFinder = std::function<WlWindow*(SurfaceId)>;

class WlWindow {
public:
    WlWindow(Connection& connection, SurfaceId id, const SurfaceRequest& request, WindowFinder find);
    ~WlWindow();
    WlWindow(const WlWindow&) = delete;
    WlWindow& operator=(const WlWindow&) = delete;

    SurfaceId id() const { return id_; }
    SurfaceKind kind() const { return kind_; }
    uint32_t grab_serial() const { return grab_serial_; }  // of a popup's grab, 0 without one
    SurfaceId owner() const { return owner_; }
    bool is_popup() const { return popup_ != nullptr; }
    bool mapped() const { return surface_ != nullptr; }
    wl_surface* surface() const { return surface_; }
    xdg_surface* shell_surface() const { return xdg_surface_; }
    xdg_toplevel* toplevel() const { return toplevel_; }
    // The top-level window this one belongs to: itself, or for a popup its owner's.
    SurfaceId root() const;
    // Device pixels per surface coordinate of what was last committed.
    int buffer_scale() const { return scale_; }
    // The scale the window should be drawn at: the largest of the outputs it is on (of all
    // outputs before it is on any), or its owner's for a popup.
    int wanted_scale() const;
    // Asks the window manager to draw the window again when the scale it should have changed.
    void update_scale();

    // `grab_serial`: the input event a popup's grab names, when not the latest press.
    void show(uint32_t grab_serial = 0);
    void hide();
    void set_title(const std::string& utf8);
    // The window manager's place for the window, in virtual screen coordinates.
    void move(const RECT& rect);
    void present(const Surface& pixels, const std::vector<RECT>& rects);
    void set_maximized(bool maximized);
    void minimize();
    // True once after the window was minimised: the compositor has given it the keyboard again.
    bool take_unminimized();
    // Starts the compositor's interactive move with the press of `serial`; false when it cannot.
    bool begin_move(uint32_t serial);

private:
    friend struct WindowEvents;

    void on_enter(wl_output* output);
    void on_leave(wl_output* output);
    void apply_buffer_scale();
    int to_surface(int device) const { return device / scale_; }

    bool wants_popup() const;
    void map_toplevel();
    void map_popup(WlWindow& parent, uint32_t grab_serial);
    void wait_for_configure();
    void read_arrived();  // dispatches what the compositor has sent, without waiting
    void apply_size_limits();
    void on_configure(uint32_t serial);
    void on_toplevel_configure(int width, int height, bool maximized);
    void on_popup_configure(int x, int y, int width, int height);
    void on_popup_done();
    void on_close();
    void on_frame_done();
    void on_minimize_taken();
    ShmBuffer* next_buffer();
    void commit_pending();
    void commit_configure();
    int width() const;
    int height() const;

    Connection& c_;
    SurfaceId id_;
    SurfaceKind kind_;
    uint32_t grab_serial_ = 0;
    SurfaceId owner_;
    bool sizable_;
    std::string title_;
    WindowFinder find_;

    wl_surface* surface_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    xdg_popup* popup_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wl_callback* frame_ = nullptr;  // the compositor has not shown the last frame yet

    std::set<wl_output*> outputs_;  // the outputs the surface is on
    int scale_ = 1;                 // the buffer scale committed
    int reported_scale_ = 0;        // wanted_scale() when the window manager last heard of it

    bool configured_ = false;
    bool has_content_ = false;                    // a buffer is attached
    bool maximized_ = false;                      // as the compositor last configured it
    bool want_maximized_ = false;                 // as the window manager asked
    int pending_width_ = 0, pending_height_ = 0;  // from the toplevel or popup configure
    bool pending_maximized_ = false;
    bool minimized_ = false;                // minimised by request, and not given the keyboard since
    wl_callback* minimize_sync_ = nullptr;  // until the compositor has taken the minimise request
    int pending_x_ = 0, pending_y_ = 0;
    int configured_width_ = 0, configured_height_ = 0;  // a size the compositor insists on (maximized)

    BufferPair buffers_;
    const Surface* source_ = nullptr;  // the pixels last presented; owned by the window manager
    DirtyList damage_;                 // presented but not yet committed
};

}  // namespace plat::wl
