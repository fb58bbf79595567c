// A 32-bit pixel surface (0x00RRGGBB per pixel, top byte unused) with the list of rectangles
// drawn since it was last presented.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "gdi/device_scale.h"
#include "gdi/pixel_memory.h"

namespace plat {

// Rectangles touched since the last present, merged as they come in so the list stays short.
class DirtyList {
public:
    void add(const RECT& rect);  // ignores empty rectangles
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

// A top-level window's pixels, in device pixels: `scale` of them to a logical pixel. Each surface
// has its own scale, as a desktop whose screens differ gives each window that of its screen.
struct Surface {
    int width = 0;  // device pixels
    int height = 0;
    DeviceScale scale;
    PixelVector pixels;  // row-major, width * height
    DirtyList dirty;

    // Contents undefined afterwards; marks everything dirty. False, with the surface empty, when
    // the memory for that many pixels cannot be had.
    bool resize(int w, int h);
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    RECT bounds() const { return RECT{0, 0, width, height}; }
    RECT logical_bounds() const { return scale.to_logical(bounds()); }
};

// COLORREF (0x00BBGGRR) to surface pixel (0x00RRGGBB) and back.
constexpr uint32_t pixel_from_colorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_from_pixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace plat
