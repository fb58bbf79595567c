// A client connection to the X server the program under test runs on: finds its windows, reads
// what the screen shows and gives input through XTest, as a person at the machine would.
// XTest is used rather than xdotool: its input enters the server as a device's would, raw
// events included.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/wait.h"

namespace e2e {

using XWindow = unsigned long;  // Xlib's Window, without Xlib's macros

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::string to_string(const Rgb& c);
void PrintTo(const Rgb& c, std::ostream* out);  // for test failure messages

// The whole screen as it looked at one moment, row-major.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Icon {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // width * height, 0xAARRGGBB
};

class XSession {
public:
    // Connects to `display` (":N"); check connected() afterwards.
    explicit XSession(const std::string& display);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return display_ != nullptr; }
    Rect screen() const;

    // A mapped top-level window whose _NET_WM_NAME (or WM_NAME) is exactly `title`.
    std::optional<XWindow> find_window(const std::string& title) const;
    // Waits up to timeout_ms for find_window to succeed.
    std::optional<XWindow> wait_for_window(const std::string& title, int timeout_ms) const;
    std::string title_of(XWindow window) const;
    // The viewable top-level windows, bottom to top (popups included).
    std::vector<XWindow> top_level_windows() const;
    // The window's outer rectangle in root coordinates; nullopt when it is gone.
    std::optional<Rect> geometry(XWindow window) const;
    bool is_viewable(XWindow window) const;
    // The window that has the keyboard focus, 0 when none has it.
    XWindow focus() const;
    std::optional<Icon> icon(XWindow window) const;
    // Every image of _NET_WM_ICON as width x height, in the order the property holds them.
    std::vector<std::pair<int, int>> icon_sizes(XWindow window) const;

    // A property's raw bytes (format 8), its 32-bit values (format 32: CARDINAL, WINDOW, ATOM...)
    // and, for an ATOM list, the atoms' names. nullopt when the window lacks the property.
    std::optional<std::string> bytes(XWindow window, const std::string& property) const;
    std::optional<std::vector<long>> values(XWindow window, const std::string& property) const;
    std::vector<std::string> atom_names(XWindow window, const std::string& property) const;
    XWindow root() const;
    // The window's ancestor that is a child of the root: the manager's frame, or itself.
    XWindow top_level_of(XWindow window) const;
    // The root's children from the bottom of the stack to the top.
    std::vector<XWindow> stacking() const;
    // The manager's check window when a manager runs (_NET_SUPPORTING_WM_CHECK on the root names
    // a live window that names itself), else 0.
    XWindow manager_check_window() const;

    // Asks the window's client _NET_WM_PING, as a window manager does, and waits up to
    // timeout_ms for the answer on the root window.
    bool ping(XWindow window, int timeout_ms);
    // Destroys a window as another client may (xdotool windowclose).
    void destroy_window(XWindow window);
    // Makes and maps a small top-level window of this session's own, for probing the manager.
    XWindow map_own_window();
    // Lays a black window that no manager takes over `area` of the screen, as a menu or a
    // tooltip of another program does; destroy_window takes it away.
    XWindow cover(const Rect& area);
    // Asks the window manager to minimise the window, as a pager or task bar does (WM_CHANGE_STATE).
    void iconify(XWindow window);
    // Moves a window as another client may (xdotool windowmove).
    void move_window(XWindow window, int x, int y);

    Rgb pixel(int x, int y) const;
    Image capture() const;
    // The width and height of the pointer's image as the server shows it now (XFixes).
    std::optional<std::pair<int, int>> cursor_size() const;

    void move_pointer(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    void double_click(int x, int y);  // two left clicks in quick succession
    // Presses the left button at (x0, y0), moves to (x1, y1) in `steps` even steps and releases.
    void drag(int x0, int y0, int x1, int y1, int steps = 10);
    // Keys by X keysym name ("Alt_L", "F4", "Return", "a"); false when the server has no key.
    bool key_down(const std::string& keysym);
    bool key_up(const std::string& keysym);
    // Presses the keys in order and releases them in reverse: chord({"Alt_L", "F4"}).
    bool chord(const std::vector<std::string>& keysyms);
    // Presses and releases each key in turn: tap({"BackSpace", "0", "Return"}).
    bool tap(const std::vector<std::string>& keysyms);
    // The key that types `keysym` in the layout the server has now, 0 when none does; and a press
    // and release of a key by its code, for typing by position after the layout changed.
    int keycode(const std::string& keysym) const;
    void tap_code(int keycode);
    // Takes the whole keyboard for this session, as a window manager's menu or switcher does,
    // and gives it back; false when another client holds it.
    bool grab_keyboard();
    void ungrab_keyboard();

private:
    void* display_ = nullptr;  // Display*
    void sync() const;
    bool key(const std::string& keysym, bool down);
    std::optional<std::string> text_property(XWindow window, const char* name, const char* type) const;
    std::optional<XWindow> find_below(XWindow parent, const std::string& title, int depth) const;
};

}  // namespace e2e
