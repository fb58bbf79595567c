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

// `a` less `cut`: up to four bands, appended to `out`.
void subtract_rect(const RECT& a, const RECT& cut, std::vector<RECT>& out);

// Parts of a surface known to hold one pixel value each: what large fills left that nothing has
// drawn over since. A fill of the same value there changes nothing, so it writes no pixel and
// presents nothing: a relayout that fills every window again rewrites only what moved.
class SolidAreas {
public:
    struct Area {
        RECT rect;
        uint32_t pixel;
    };
    // The parts of `r` not known to hold `pixel`, at most a few rectangles, appended to `out`.
    void uncovered(const RECT& r, uint32_t pixel, std::vector<RECT>& out) const;
    void filled(const RECT& r, uint32_t pixel);  // `r` now holds `pixel`
    void forget(const RECT& r);                  // something else was drawn into `r`
    void clear() { areas_.clear(); }
    size_t size() const { return areas_.size(); }
    // `r` cut into its large parts known to hold one pixel value each, appended to `solid`, and
    // the rest, appended to `rest`. False, with nothing appended, when the rest would fall into
    // more than `most_pieces` rectangles.
    bool split(const RECT& r, std::vector<Area>& solid, std::vector<RECT>& rest, size_t most_pieces) const;

private:
    void keep(const Area& a);
    std::vector<Area> areas_;
};

// A top-level window's pixels, in device pixels: `scale` of them to a logical pixel. Each surface
// has its own scale, as a desktop whose screens differ gives each window that of its screen.
struct Surface {
    int width = 0;  // device pixels
    int height = 0;
    DeviceScale scale;
    PixelVector pixels;  // row-major, width * height
    DirtyList dirty;
    SolidAreas solid;
    uint64_t painted = 0;  // pixels drawing has written or marked, for tests and benchmarks

    // Contents undefined afterwards; marks everything dirty. False, with the surface empty, when
    // the memory for that many pixels cannot be had.
    bool resize(int w, int h);
    // Records pixels written in `r` by anything but a solid fill: to present, and no longer known.
    void drawn(const RECT& r) {
        dirty.add(r);
        solid.forget(r);
        painted += static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
    }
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
