// Pixel operations in a DC's logical coordinates: everything is offset by the target's origin,
// clipped to its clip rectangle (and the surface), and recorded in the surface's dirty list.
// Every GDI call draws through a Canvas, so no drawing call can escape its clip.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gdi/dc.h"

namespace plat::gdi {

RECT intersect(const RECT& a, const RECT& b);
bool rect_empty(const RECT& r);

class Canvas {
public:
    explicit Canvas(const DcTarget& target);

    // A copy that draws only inside `logical` as well.
    Canvas clipped_to(const RECT& logical) const;

    bool contains(int x, int y) const;  // logical point inside the clip
    uint32_t get(int x, int y) const;   // caller checks contains()
    void set(int x, int y, uint32_t pixel);
    void invert_pixel(int x, int y);
    void blend(int x, int y, uint32_t pixel, uint32_t alpha);  // alpha 0..255; no-op outside

    void fill(const RECT& logical, uint32_t pixel);
    void invert(const RECT& logical);
    // Records a logical rectangle as drawn (for callers that draw pixel by pixel).
    void mark(const RECT& logical);

    // The clipped surface rectangle a logical rectangle covers.
    RECT to_surface(const RECT& logical) const;
    // The part of a logical rectangle inside the clip, in logical coordinates.
    RECT visible(const RECT& logical) const;

private:
    Surface* surface_;
    POINT origin_;
    RECT clip_;  // surface coordinates, already inside the surface
};

uint32_t blend_pixel(uint32_t dst, uint32_t src, uint32_t alpha);

}  // namespace plat::gdi
