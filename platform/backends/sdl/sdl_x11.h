// The few things the SDL backend asks of Xlib directly. Kept apart because Xlib's macros
// (None, Bool, Status, ...) clash with ordinary C++ names.
#pragma once

struct SDL_Window;

namespace plat::sdl {

// Makes the loss of the X connection end the process at once with one line on stderr
// ("<program>: lost the connection to the display") and exit code 1, instead of Xlib's default
// report. Call after SDL has connected.
void install_display_lost_handler();

// True when an EWMH window manager runs on the default display: the root window names a check
// window that names itself back.
bool x11_has_window_manager();

// Maps or unmaps an SDL window's X window without the focus change SDL_ShowWindow makes when no
// window manager runs. False when the window is not an X11 window.
bool x11_set_mapped(SDL_Window* window, bool mapped);

}  // namespace plat::sdl
