#include "driver/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

namespace e2e {
namespace {

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// Windows come and go while we look; a window that vanished mid-query is simply not found.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// One channel of a TrueColor pixel as a byte, whatever its bits: 5 or 6 on a 16-bit screen,
// 8 on a 24-bit one, 10 on a 30-bit one (rounded to the nearest byte value).
uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

Rgb rgb_of(XImage* image, int x, int y) {
    const unsigned long p = XGetPixel(image, x, y);
    return Rgb{channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)};
}

}  // namespace

std::string to_string(const Rgb& c) {
    char text[32];
    snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

void PrintTo(const Rgb& c, std::ostream* out) {
    *out << to_string(c);
}

XSession::XSession(const std::string& display) {
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(display.c_str());
}

XSession::~XSession() {
    if (display_) XCloseDisplay(dpy(display_));
}

bool XSession::ping(XWindow window, int timeout_ms) {
    Display* d = dpy(display_);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    static long stamp = 1000;
    const long sent = ++stamp;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = sent;
    e.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < until) {
        XEvent got;
        while (XCheckTypedWindowEvent(d, root, ClientMessage, &got)) {
            if (got.xclient.message_type == protocols && static_cast<Atom>(got.xclient.data.l[0]) == ping &&
                got.xclient.data.l[1] == sent)
                return true;
        }
        // Other root events (windows coming and going) are of no interest here.
        while (XCheckWindowEvent(d, root, SubstructureNotifyMask, &got)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void XSession::destroy_window(XWindow window) {
    XDestroyWindow(dpy(display_), window);
    sync();
}

XWindow XSession::map_own_window() {
    Display* d = dpy(display_);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(d, w);
    sync();
    return w;
}

XWindow XSession::cover(const Rect& area) {
    Display* d = dpy(display_);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    const Window w = XCreateWindow(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                                   static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, w);
    sync();
    return w;
}

void XSession::iconify(XWindow window) {
    Display* d = dpy(display_);
    XIconifyWindow(d, window, DefaultScreen(d));
    sync();
}

void XSession::move_window(XWindow window, int x, int y) {
    XMoveWindow(dpy(display_), window, x, y);
    sync();
}

void XSession::sync() const {
    XSync(dpy(display_), False);
}

// The root window's size as the server has it now: Xlib's own figures keep the size the screen had
// when the connection opened, whatever RandR did since.
Rect XSession::screen() const {
    Display* d = dpy(display_);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth))
        return Rect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    return Rect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<std::string> XSession::text_property(XWindow window, const char* name, const char* type) const {
    Display* d = dpy(display_);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom wanted = type ? XInternAtom(d, type, False) : AnyPropertyType;
    const int status = XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 4096, False, wanted, &actual,
                                          &format, &count, &after, &data);
    std::optional<std::string> text;
    if (status == Success && data && format == 8) text.emplace(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

std::string XSession::title_of(XWindow window) const {
    if (auto name = text_property(window, "_NET_WM_NAME", "UTF8_STRING")) return *name;
    return text_property(window, "WM_NAME", nullptr).value_or("");
}

bool XSession::is_viewable(XWindow window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy(display_), window, &attributes)) return false;
    return attributes.map_state == IsViewable;
}

XWindow XSession::focus() const {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(dpy(display_), &focused, &revert);
    return focused == PointerRoot ? 0 : focused;
}

// Top-level windows are the root's children with no window manager, one or two levels down with
// one (inside its frame, and some managers' inner parent).
std::optional<XWindow> XSession::find_below(XWindow parent, const std::string& title, int depth) const {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy(display_), parent, &root, &up, &children, &count)) return std::nullopt;
    std::optional<XWindow> found;
    for (unsigned int i = count; i-- > 0 && !found;) {  // topmost first
        if (is_viewable(children[i]) && title_of(children[i]) == title)
            found = children[i];
        else if (depth > 0)
            found = find_below(children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

std::vector<XWindow> XSession::top_level_windows() const {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> shown;
    if (!XQueryTree(dpy(display_), DefaultRootWindow(dpy(display_)), &root, &up, &children, &count)) return shown;
    for (unsigned int i = 0; i < count; ++i)
        if (is_viewable(children[i])) shown.push_back(children[i]);
    if (children) XFree(children);
    return shown;
}

std::optional<XWindow> XSession::find_window(const std::string& title) const {
    return find_below(DefaultRootWindow(dpy(display_)), title, 2);
}

std::optional<XWindow> XSession::wait_for_window(const std::string& title, int timeout_ms) const {
    std::optional<XWindow> found;
    wait_until([&] { return (found = find_window(title)).has_value(); }, timeout_ms);
    return found;
}

std::optional<Rect> XSession::geometry(XWindow window) const {
    Display* d = dpy(display_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
    // The outer rectangle includes the X border, which the program leaves at 0.
    return Rect{x - a.border_width, y - a.border_width, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

std::optional<Icon> XSession::icon(XWindow window) const {
    Display* d = dpy(display_);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                                          XA_CARDINAL, &actual, &format, &count, &after, &data);
    std::optional<Icon> icon;
    // Format-32 properties come back as longs: width, height, then the pixels of the first icon.
    const long* values = reinterpret_cast<const long*>(data);
    if (status == Success && data && format == 32 && count >= 2 &&
        count >= 2 + static_cast<unsigned long>(values[0] * values[1])) {
        icon.emplace(Icon{static_cast<int>(values[0]), static_cast<int>(values[1]), {}});
        for (long i = 0; i < values[0] * values[1]; ++i)
            icon->argb.push_back(static_cast<uint32_t>(values[2 + i]));
    }
    if (data) XFree(data);
    return icon;
}

std::vector<std::pair<int, int>> XSession::icon_sizes(XWindow window) const {
    std::vector<std::pair<int, int>> sizes;
    const std::vector<long> v = values(window, "_NET_WM_ICON").value_or(std::vector<long>{});
    for (size_t i = 0; i + 2 <= v.size() && v[i] > 0 && v[i + 1] > 0;) {
        sizes.emplace_back(static_cast<int>(v[i]), static_cast<int>(v[i + 1]));
        i += 2 + static_cast<size_t>(v[i] * v[i + 1]);
    }
    return sizes;
}

namespace {

// One whole property, whatever its type; `format` tells how to read the data.
struct Property {
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~Property() {
        if (data) XFree(data);
    }
};

bool read_property(Display* d, XWindow window, const std::string& name, Property& p) {
    Atom actual = 0;
    unsigned long after = 0;
    const int status = XGetWindowProperty(d, window, XInternAtom(d, name.c_str(), False), 0, 1 << 22, False,
                                          AnyPropertyType, &actual, &p.format, &p.count, &after, &p.data);
    return status == Success && actual != None;
}

}  // namespace

std::optional<std::string> XSession::bytes(XWindow window, const std::string& property) const {
    Property p;
    if (!read_property(dpy(display_), window, property, p) || p.format != 8) return std::nullopt;
    return std::string(reinterpret_cast<char*>(p.data), p.count);
}

std::optional<std::vector<long>> XSession::values(XWindow window, const std::string& property) const {
    Property p;
    if (!read_property(dpy(display_), window, property, p) || p.format != 32) return std::nullopt;
    const long* v = reinterpret_cast<const long*>(p.data);  // format 32 comes back as longs
    return std::vector<long>(v, v + p.count);
}

std::vector<std::string> XSession::atom_names(XWindow window, const std::string& property) const {
    std::vector<std::string> names;
    for (long atom : values(window, property).value_or(std::vector<long>{})) {
        char* name = XGetAtomName(dpy(display_), static_cast<Atom>(atom));
        names.emplace_back(name ? name : "");
        if (name) XFree(name);
    }
    return names;
}

XWindow XSession::root() const {
    return DefaultRootWindow(dpy(display_));
}

XWindow XSession::top_level_of(XWindow window) const {
    for (;;) {
        Window root_window = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy(display_), window, &root_window, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root_window || parent == 0) return window;
        window = parent;
    }
}

std::vector<XWindow> XSession::stacking() const {
    Window root_window = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> order;
    if (XQueryTree(dpy(display_), root(), &root_window, &parent, &children, &count))
        order.assign(children, children + count);
    if (children) XFree(children);
    return order;
}

XWindow XSession::manager_check_window() const {
    const auto named = values(root(), "_NET_SUPPORTING_WM_CHECK");
    if (!named || named->empty()) return 0;
    const auto itself = values(static_cast<XWindow>(named->front()), "_NET_SUPPORTING_WM_CHECK");
    return itself && !itself->empty() && itself->front() == named->front() ? static_cast<XWindow>(named->front()) : 0;
}

Rgb XSession::pixel(int x, int y) const {
    Display* d = dpy(display_);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return Rgb{};
    const Rgb c = rgb_of(image, 0, 0);
    XDestroyImage(image);
    return c;
}

std::optional<std::pair<int, int>> XSession::cursor_size() const {
    Display* d = dpy(display_);
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(d, &event_base, &error_base)) return std::nullopt;
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image) return std::nullopt;
    const std::pair<int, int> size{image->width, image->height};
    XFree(image);
    return size;
}

Image XSession::capture() const {
    Display* d = dpy(display_);
    const Rect s = screen();
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, s.width, s.height, AllPlanes, ZPixmap);
    Image result;
    if (!image) return result;
    result.width = s.width;
    result.height = s.height;
    result.pixels.reserve(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            result.pixels.push_back(rgb_of(image, x, y));
    XDestroyImage(image);
    return result;
}

void XSession::move_pointer(int x, int y) {
    XTestFakeMotionEvent(dpy(display_), -1, x, y, CurrentTime);
    sync();
}

void XSession::press(int button) {
    XTestFakeButtonEvent(dpy(display_), static_cast<unsigned>(button), True, CurrentTime);
    sync();
}

void XSession::release(int button) {
    XTestFakeButtonEvent(dpy(display_), static_cast<unsigned>(button), False, CurrentTime);
    sync();
}

// The button is held as long as a quick hand holds it: under openbox a press released within the
// same millisecond, which no hand does, never reached the window beneath the manager's grab.
void XSession::click(int x, int y, int button) {
    move_pointer(x, y);
    press(button);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    release(button);
}

void XSession::double_click(int x, int y) {
    click(x, y);
    click(x, y);
}

void XSession::drag(int x0, int y0, int x1, int y1, int steps) {
    move_pointer(x0, y0);
    press(1);
    for (int i = 1; i <= steps; ++i)
        move_pointer(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    release(1);
}

bool XSession::key(const std::string& keysym, bool down) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy(display_), sym);
    if (code == 0) return false;
    XTestFakeKeyEvent(dpy(display_), code, down ? True : False, CurrentTime);
    sync();
    return true;
}

int XSession::keycode(const std::string& keysym) const {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(dpy(display_), sym);
}

void XSession::tap_code(int keycode) {
    XTestFakeKeyEvent(dpy(display_), static_cast<unsigned>(keycode), True, CurrentTime);
    XTestFakeKeyEvent(dpy(display_), static_cast<unsigned>(keycode), False, CurrentTime);
    sync();
}

bool XSession::key_down(const std::string& keysym) {
    return key(keysym, true);
}
bool XSession::key_up(const std::string& keysym) {
    return key(keysym, false);
}

bool XSession::grab_keyboard() {
    Display* d = dpy(display_);
    const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    sync();
    return result == GrabSuccess;
}

void XSession::ungrab_keyboard() {
    XUngrabKeyboard(dpy(display_), CurrentTime);
    sync();
}

bool XSession::chord(const std::vector<std::string>& keysyms) {
    bool ok = true;
    for (const std::string& k : keysyms)
        ok = key_down(k) && ok;
    for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
        ok = key_up(*it) && ok;
    return ok;
}

bool XSession::tap(const std::vector<std::string>& keysyms) {
    bool ok = true;
    for (const std::string& k : keysyms)
        ok = chord({k}) && ok;
    return ok;
}

}  // namespace e2e
