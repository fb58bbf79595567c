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
    // Ignores empty rectangles. On a surface of `scale` the device rectangles merge as their
    // logical ones would, so a dense screen presents the same pieces as a normal one.
    void add(const RECT& rect, const DeviceScale& scale = DeviceScale());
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
//
// On a surface whose display fills such parts itself, a large fill need not be written at all
// ("unwritten": its memory holds anything until something reads it). Whatever drops an unwritten
// area, or a piece of one too small to remember, hands it back to be written.
class SolidAreas {
public:
    // Fills smaller than this are not remembered: the bevels and lines of controls would only cut
    // the large areas into pieces.
    static constexpr int64_t kSmallest = 4096;
    struct Area {
        RECT rect;
        uint32_t pixel;
        bool unwritten = false;
    };
    // The parts of `r` not known to hold `pixel`, at most a few rectangles, appended to `out`.
    void uncovered(const RECT& r, uint32_t pixel, std::vector<RECT>& out) const;
    // `r` now holds `pixel`, in memory or not; unwritten areas that no longer fit are appended to
    // `to_write`.
    void filled(const RECT& r, uint32_t pixel, bool unwritten, std::vector<Area>& to_write);
    // Something else was drawn into `r`; the unwritten pieces around it too small to remember are
    // appended to `to_write`.
    void forget(const RECT& r, std::vector<Area>& to_write);
    // The unwritten parts of areas inside `r`, appended to `to_write`, are written from now on.
    void take_unwritten(const RECT& r, std::vector<Area>& to_write);
    bool any_unwritten() const;
    void clear() { areas_.clear(); }
    size_t size() const { return areas_.size(); }
    // `r` cut into its large parts known to hold one pixel value each (and every unwritten part,
    // however small), appended to `solid`, and the rest, appended to `rest`. False, with nothing
    // appended, when the rest would fall into more than `most_pieces` rectangles.
    bool split(const RECT& r, std::vector<Area>& solid, std::vector<RECT>& rest, size_t most_pieces) const;
    // The unwritten parts of `r`, appended to `out`.
    void unwritten_parts(const RECT& r, std::vector<Area>& out) const;

private:
    void keep(const Area& a, std::vector<Area>& to_write);
    void drop_smallest(std::vector<Area>& to_write);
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
    // Large fills are only recorded (SolidAreas), for a display that fills them itself.
    bool fills_unwritten = false;

    // Records pixels written in `r` by anything but a solid fill: to present, and no longer known.
    void drawn(const RECT& r);
    // Writes what unwritten fills left in `r`: before anything reads its pixels, or draws into
    // them other than opaquely.
    void prepare(const RECT& r) {
        if (solid.any_unwritten()) write_unwritten(r);
    }
    void write_unwritten(const RECT& r);
    void write_areas(const std::vector<SolidAreas::Area>& areas);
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
