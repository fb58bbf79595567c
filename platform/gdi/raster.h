// Pixel operations in a DC's logical coordinates: everything is offset by the target's origin,
// mapped to the surface's device pixels (gdi/device_scale.h), clipped to its clip rectangle (and
// the surface), and recorded in the surface's dirty list. Every GDI call draws through a Canvas,
// so no drawing call can escape its clip. Text, icons and the lines of the look also draw in
// device pixels directly, through the device_* calls, so they stay sharp at any scale.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "gdi/dc.h"

namespace plat::gdi {

RECT intersect(const RECT& a, const RECT& b);
bool rect_empty(const RECT& r);

class Canvas {
public:
    explicit Canvas(const DcTarget& target);

    // A copy that draws only inside `logical` as well.
    Canvas clipped_to(const RECT& logical) const;

    // Logical pixels: each covers its device pixels (a block of scale x scale).
    bool contains(int x, int y) const;  // logical point inside the clip
    uint32_t get(int x, int y) const;   // caller checks contains()
    void set(int x, int y, uint32_t pixel);
    void invert_pixel(int x, int y);

    void fill(const RECT& logical, uint32_t pixel);
    void invert(const RECT& logical);
    // Records a logical rectangle as drawn (for callers that draw pixel by pixel).
    void mark(const RECT& logical);

    // The clipped device rectangle of the surface a logical rectangle covers.
    RECT to_surface(const RECT& logical) const;
    // The part of a logical rectangle inside the clip, in logical coordinates.
    RECT visible(const RECT& logical) const;

    // Device pixels of the surface.
    const DeviceScale& scale() const { return scale_; }
    // Where a logical rectangle or point of the target lies on the surface, unclipped.
    RECT device_rect(const RECT& logical) const;
    POINT device_point(int x, int y) const;
    bool device_contains(int x, int y) const;
    void device_fill(const RECT& device, uint32_t pixel);  // clipped and marked
    void device_invert(const RECT& device);
    void device_xor_rect(const RECT& device);  // inverts inside the clip; the caller marks
    // alpha 0..255; no-op outside. The caller prepares the pixels it blends into first.
    void device_blend(int x, int y, uint32_t pixel, uint32_t alpha);
    // Before pixels of `device` are read: writes what unwritten fills left there (Surface::prepare).
    void device_prepare(const RECT& device);
    void device_mark(const RECT& device);
    // Inverts dashes of `dash` columns (horizontal) or rows of `device` with gaps as wide between
    // them, one of which starts at `on_start`: with a dash of 1, every other column or row.
    // Inside the clip; the caller marks.
    void device_xor_dashes(const RECT& device, bool horizontal, int on_start, int dash);
    // Marks where text or an icon was drawn, and tells the ink observer.
    void mark_ink(const RECT& device);
    RECT device_clip() const { return clip_; }
    POINT origin() const { return origin_; }  // logical surface coordinates of the target's (0, 0)
    // A logical rectangle of the target inset by lines of the look (DeviceScale::inset_lines).
    RECT device_inset(const RECT& logical, int left, int top, int right, int bottom) const;
    RECT device_inset(const RECT& logical, int lines) const {
        return device_inset(logical, lines, lines, lines, lines);
    }

private:
    void write_fill(const RECT& r, uint32_t pixel);  // device pixels, clipped already; marks it dirty

    Surface* surface_;
    POINT origin_;
    RECT clip_;  // device coordinates, already inside the surface
    DeviceScale scale_;
    const std::vector<RECT>* painted_later_;
};

uint32_t blend_pixel(uint32_t dst, uint32_t src, uint32_t alpha);

// Text and icons are drawn afresh at each scale; everything else at a scale of 2 is the 1x
// picture enlarged. Tests that compare the two learn here where text and icons went.
using InkObserver = void (*)(const Surface& surface, const RECT& device);
void set_ink_observer(InkObserver observer);

// The four sides of one ring of lines (ring 0 outermost) of a logical rectangle, in device
// pixels. `lines` says how many lines in each side the ring lies; a side whose count is negative
// is not drawn and its neighbours run to the end. In the bevel order the bottom and right sides
// own the corners at the top-right and bottom-left; in the frame order the top and bottom sides
// run the full width, so each pixel belongs to exactly one side (inverting twice restores).
struct RingSides {
    RECT top, left, bottom, right;
};
enum class Corners { Bevel, Frame };
RingSides ring_sides(const Canvas& canvas, const RECT& logical, const RECT& lines, Corners corners);
RingSides ring_sides(const Canvas& canvas, const RECT& logical, int ring, Corners corners);

}  // namespace plat::gdi
