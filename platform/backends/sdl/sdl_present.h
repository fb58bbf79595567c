// Copying a window's pixels into the SDL window surface that shows them.
#pragma once

#include <SDL.h>

#include <vector>

#include "gdi/surface.h"

namespace plat::sdl {

// Copies each rectangle of `pixels` (0x00RRGGBB) to the same place in `target`, converting when
// the target's pixel format differs. Rectangles are clipped to both surfaces; the ones that are
// left are returned, ready for SDL_UpdateWindowSurfaceRects.
std::vector<SDL_Rect> copy_rects(const Surface& pixels, SDL_Surface& target, const std::vector<RECT>& rects);

}  // namespace plat::sdl
