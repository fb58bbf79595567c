// Turning SDL events into backend events. Pure: the windows are looked up through a callback,
// so the translation is tested without a display.
#pragma once

#include <SDL.h>

#include <functional>

#include "backends/backend.h"

namespace plat::sdl {

struct WindowPlace {
    SurfaceId surface = 0;
    POINT origin{0, 0};  // the window's top-left corner on the screen
    bool popup = false;  // a drop-down or menu, which the desktop never minimises
};

// Finds the surface behind an SDL window id; false for windows the backend does not own.
using WindowFinder = std::function<bool(Uint32 sdl_window_id, WindowPlace& place)>;

// A point in a window's own coordinates, on the screen. While a button is held SDL keeps
// reporting the pointer to the window it went down in, so local points may be negative or lie
// beyond the window's size; they still convert.
POINT to_screen(const WindowPlace& place, int x, int y);

// Fills `out` from `in`; false when the event means nothing to the window manager (it is then
// dropped). A key-down carries the control character it types, if any; printable text arrives
// as a separate SDL event, which the caller attaches.
bool translate_event(const SDL_Event& in, const WindowFinder& find, Event& out);

}  // namespace plat::sdl
