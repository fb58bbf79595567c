#include "backends/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat::sdl {
namespace {

char g_lost_message[256];  // built before it is needed: the handler may not format or allocate
size_t g_lost_length = 0;  // bytes of g_lost_message in use

[[noreturn]] int on_display_lost(Display*) {
    // Xlib calls this with the connection gone; neither SDL nor Xlib may be called again.
    ssize_t ignored = write(STDERR_FILENO, g_lost_message, g_lost_length);
    (void)ignored;
    _exit(1);
}

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The window a window's _NET_SUPPORTING_WM_CHECK names, or 0.
Window check_window_of(Display* display, Window window, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    Window named = 0;
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

}  // namespace

void install_display_lost_handler() {
    g_lost_length =
        static_cast<size_t>(snprintf(g_lost_message, sizeof g_lost_message, "%s: lost the connection to the display\n",
                                     program_invocation_short_name));
    if (g_lost_length >= sizeof g_lost_message) g_lost_length = sizeof g_lost_message - 1;
    XSetIOErrorHandler(on_display_lost);
}

bool x11_has_window_manager() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // A window manager that died leaves its property behind, naming a window that is gone.
    auto previous = XSetErrorHandler(ignore_x_error);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = check_window_of(display, DefaultRootWindow(display), check);
    const bool alive = named != 0 && check_window_of(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return alive;
}

bool x11_set_mapped(SDL_Window* window, bool mapped) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (mapped)
        XMapRaised(display, info.info.x11.window);
    else
        XUnmapWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
}

}  // namespace plat::sdl
