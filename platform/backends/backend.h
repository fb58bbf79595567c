// The seam between the window manager and the display. A backend shows top-level windows as
// surfaces on some screen, presents the pixels the window manager drew, and turns the user's input
// into events. The X11 backend and the headless backend are peers behind this interface (a
// Wayland backend fits the same shape); the window manager never asks a backend for input state,
// it keeps its own from the events. What a backend cannot do has a harmless default here.
// Everything here is in device pixels: screen and surface rectangles, event and pointer
// positions; the window manager maps them to the program's logical units by the scale the desktop
// reports (gdi/device_scale.h, core/display.h).
#pragma once

#include <windows.h>

#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gdi/surface.h"

namespace plat {

using SurfaceId = uint32_t;  // 0 is never a valid id

enum class SurfaceKind {
    Normal,    // an ordinary top-level window (main windows)
    Dialog,    // a dialog box: above its owner, its own kind for the desktop
    Popup,     // menus: no taskbar entry, not focused by the desktop
    DropDown,  // a combo box's dropped list; otherwise like a popup
};

constexpr bool is_popup_kind(SurfaceKind kind) {
    return kind == SurfaceKind::Popup || kind == SurfaceKind::DropDown;
}

struct SurfaceRequest {
    RECT rect{0, 0, 0, 0};  // screen coordinates of the whole window, frame included
    std::string title;      // UTF-8
    SurfaceKind kind = SurfaceKind::Normal;
    SurfaceId owner = 0;  // for dialogs and popups: the window they belong to
    // For popups: the control they open from (a combo box's field), screen coordinates; empty for
    // none. A desktop that places popups itself keeps the popup beside it, on the side the window
    // manager chose or, where that has no room, on the other.
    RECT anchor{0, 0, 0, 0};
    bool sizable = false;      // the user may resize it by its frame (WS_THICKFRAME)
    bool maximizable = false;  // the desktop may maximise it (WS_MAXIMIZEBOX)
    bool minimizable = false;  // the desktop may minimise it (WS_MINIMIZEBOX)
};

// One image of a window's icon for the desktop: width * height pixels of 0xAARRGGBB.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// A monitor of the screen, in screen coordinates.
struct Monitor {
    RECT rect{0, 0, 0, 0};
    bool primary = false;
};

// What the desktop says about the scale of its pixels. Read and kept current by the backend; the
// window manager decides what to do with it.
struct DisplayScale {
    int integer_scale = 0;  // GDK_SCALE when it is set to a whole number (1 included), else 0
    double dpi = 96.0;      // Xft.dpi, or 96 when the desktop names none
    bool dpi_from_desktop = false;
};

// Something besides the display the program's wait must watch: the session's signal pipe, or a
// GLib main context (prepare = g_main_context_prepare + query, dispatch = check + dispatch).
class WaitSource {
public:
    virtual ~WaitSource() = default;
    // Before the wait: appends the descriptors to watch and lowers `timeout_ms` (-1: no limit) when
    // the source must run sooner.
    virtual void prepare(std::vector<pollfd>& fds, int& timeout_ms) = 0;
    // After the wait (also after a timeout): `fds` are the entries prepare appended, with revents.
    // True when it did work the program must look at (the wait then ends early).
    virtual bool dispatch(std::span<const pollfd> fds) = 0;
};

enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeWE, SizeNS, SizeNWSE, SizeNESW, SizeAll, No, Hand };

enum class EventType {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown,
    KeyUp,
    KeyLost,         // a key went up while another client held the keyboard: forgotten, no message
    Text,            // text typed without a key event of its own (input methods, remapped keys)
    CloseRequested,  // the desktop asked to close the window (window manager close, Alt+F4 taken by it)
    FocusGained,     // the desktop gave the window the keyboard focus
    FocusLost,
    Exposed,    // the window's pixels on screen were lost: present it again
    Moved,      // the desktop moved the window; x, y is the new top-left in screen coordinates
    Minimized,  // the desktop minimised, maximised or restored the window by itself
    Maximized,
    Restored,
    Resized,         // the desktop gave the window a new size: width, height, frame included
    DisplayChanged,  // monitors, the work area or the scale changed
    Quit,            // the session ends (SIGTERM, SIGINT, display lost)
    Destroyed,       // another client destroyed the window: the surface is gone
};

enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 3 };

struct Event {
    EventType type = EventType::MouseMove;
    SurfaceId surface = 0;  // the window the event belongs to, 0 when none
    uint32_t time_ms = 0;   // the backend's clock
    int x = 0, y = 0;       // pointer position in screen coordinates (mouse events, Moved)
    MouseButton button = MouseButton::None;
    int width = 0, height = 0;  // the new size (Resized)
    int wheel = 0;              // wheel notches, positive away from the user
    UINT vk = 0;                // virtual-key code (key events)
    UINT scan = 0;              // hardware scan code, for lParam
    bool repeat = false;        // an auto-repeated key-down
    bool extended = false;      // an extended key (arrows, Insert, Delete, right Ctrl/Alt, ...)
    std::string text;           // UTF-8 text the key produced (KeyDown, Text); empty when none
};

class Backend {
public:
    virtual ~Backend() = default;

    // Connects to the display. On failure returns false and fills `error` with one line for the user.
    virtual bool open(std::string& error) = 0;
    virtual const char* name() const = 0;

    // What the display looks like, from the backend's cache: asking never waits on the display.
    virtual SIZE screen_size() const = 0;
    virtual RECT work_area() const = 0;
    virtual std::vector<Monitor> monitors() const;  // default: one monitor, the whole screen
    virtual DisplayScale display_scale() const { return {}; }
    // A surface's own scale (device pixels per logical pixel) where the desktop gives each window
    // that of the screen it is on (Wayland's preferred fractional or output scale); 0 where the
    // display's applies. A DisplayChanged for the surface asks the window manager to read it again.
    virtual double surface_scale(SurfaceId id) const { return 0; }
    // True when a window manager places and decorates windows; the window manager must then move
    // and maximise windows through it rather than by itself.
    virtual bool has_window_manager() const { return false; }

    virtual SurfaceId create_surface(const SurfaceRequest& request) = 0;
    virtual void destroy_surface(SurfaceId id) = 0;
    virtual void show_surface(SurfaceId id, bool visible) = 0;
    virtual void move_surface(SurfaceId id, const RECT& rect) = 0;  // screen coordinates
    virtual void raise_surface(SurfaceId id) = 0;
    virtual void focus_surface(SurfaceId id) = 0;  // give it the desktop's keyboard focus
    virtual void set_title(SurfaceId id, const std::string& utf8) = 0;
    // The desktop's icon for the window: `argb` is width * height pixels of 0xAARRGGBB.
    virtual void set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) = 0;
    // Every image of the icon, largest first; the default passes on the first one.
    virtual void set_icons(SurfaceId id, const std::vector<IconImage>& images);
    virtual void minimize_surface(SurfaceId id) { show_surface(id, false); }
    // The window manager maximised or restored the window; a desktop that sizes maximised windows
    // itself answers with Resized.
    virtual void maximize_surface(SurfaceId id, bool maximized) {}
    // Asked when a caption drag starts: true when the desktop moves the window under the pointer
    // itself (and keeps the button's release), so the window manager runs no move loop.
    virtual bool begin_move(SurfaceId id) { return false; }
    // Marks the window as modal for its owner while a modal loop runs.
    virtual void set_modal(SurfaceId id, bool modal) {}

    // Copies the given rectangles (surface coordinates) of the window's pixels to the screen.
    virtual void present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) = 0;
    // True when present() has the display fill the surface's solid areas (Surface::solid) itself,
    // so that large fills need not be written into the surface's memory.
    virtual bool fills_solid_areas() const { return false; }

    // Takes the next event without waiting. Returns false when there is none.
    virtual bool poll_event(Event& event) = 0;
    // Waits for the next event, at most timeout_ms milliseconds (-1: no limit). Returns false on
    // timeout. Blocks without using the CPU.
    virtual bool wait_event(Event& event, int timeout_ms) = 0;
    // Milliseconds on the backend's monotonic clock (the clock of Event::time_ms).
    virtual uint32_t now_ms() const = 0;
    // Rings the desktop's bell.
    virtual void bell() {}

    // Sources the wait also watches. A backend that waits in poll() calls wait_for() below; the
    // sources must outlive their registration.
    void add_wait_source(WaitSource* source);
    void remove_wait_source(WaitSource* source);

    virtual void set_cursor(CursorShape shape) = 0;
    // The scale the windows are drawn at: a backend whose pointer shapes come from a theme loads
    // them that much larger (24 pixels at 1, 48 at 2) and shows the current shape again.
    virtual void set_cursor_scale(double scale) {}
    // Keeps pointer events coming while a button is held outside the windows.
    virtual void capture_mouse(bool capture) = 0;
    // The pointer position in screen coordinates as the display knows it now.
    virtual POINT pointer_position() const = 0;

    virtual std::string clipboard_text() const = 0;  // UTF-8
    virtual void set_clipboard_text(const std::string& utf8) = 0;
    // The primary selection: what the user selected last, which a middle click pastes. A backend
    // without one keeps nothing.
    virtual std::string primary_text() const { return {}; }
    virtual void set_primary_text(const std::string& utf8) {}

protected:
    struct WaitResult {
        bool display = false;  // the display's descriptor is readable (or hung up)
        bool sources = false;  // a wait source did work
    };
    // One poll() over the display's descriptor (-1 for none) and every wait source, at most
    // timeout_ms (-1: no limit); dispatches the sources.
    WaitResult wait_for(int display_fd, int timeout_ms);

private:
    std::vector<WaitSource*> wait_sources_;
};

// Ends the process because the display went away (the connection closed or broke). While the
// program runs that is a failure: `what` goes to stderr and the exit code is 1. Once the program
// has taken its WM_QUIT nothing is lost any more, so it ends quietly with the code it is leaving
// with: after a normal close the exit code is 0 whatever the display does next.
[[noreturn]] void end_for_lost_display(const char* what);
// The program is leaving with `code` (its loop took WM_QUIT, or WinMain returned).
void note_program_leaving(int code);

// The backend the window manager uses. Set once at start-up (or by tests) before any window exists.
// Work of the program's start-up that needs no display (loading the faces every window draws
// with). A backend runs it where it first waits for the display's answers, so that the two
// overlap; what no backend ran by the time one is open runs then.
void set_work_while_connecting(std::function<void()> work);
void run_work_while_connecting();  // runs it once; later calls do nothing

Backend& backend();
void set_backend(std::unique_ptr<Backend> backend);
bool has_backend();

}  // namespace plat
