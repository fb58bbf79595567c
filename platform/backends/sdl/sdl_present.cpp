#include "backends/sdl/sdl_present.h"

#include <algorithm>
#include <cstddef>

namespace plat::sdl {
namespace {

// Our pixel layout is SDL's RGB888 (XRGB, 32 bits).
constexpr Uint32 kSourceFormat = SDL_PIXELFORMAT_RGB888;

SDL_Rect clip(const RECT& r, int width, int height) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, width), bottom = std::min<int>(r.bottom, height);
    return SDL_Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

bool copy_rect(const Surface& pixels, SDL_Surface& target, const SDL_Rect& r) {
    const int bytes = target.format->BytesPerPixel;
    const void* src = pixels.row(r.y) + r.x;
    const ptrdiff_t offset = static_cast<ptrdiff_t>(r.y) * target.pitch + static_cast<ptrdiff_t>(r.x) * bytes;
    void* dst = static_cast<Uint8*>(target.pixels) + offset;
    return SDL_ConvertPixels(r.w, r.h, kSourceFormat, src, pixels.width * 4, target.format->format, dst,
                             target.pitch) == 0;
}

}  // namespace

std::vector<SDL_Rect> copy_rects(const Surface& pixels, SDL_Surface& target, const std::vector<RECT>& rects) {
    std::vector<SDL_Rect> copied;
    const int width = std::min(pixels.width, target.w), height = std::min(pixels.height, target.h);
    if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return copied;
    for (const RECT& r : rects) {
        const SDL_Rect c = clip(r, width, height);
        if (c.w > 0 && c.h > 0 && copy_rect(pixels, target, c)) copied.push_back(c);
    }
    if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
    return copied;
}

}  // namespace plat::sdl
