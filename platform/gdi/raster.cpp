#include "gdi/raster.h"

#include <algorithm>
#include <cstring>

#include "core/rect_math.h"

namespace plat::gdi {

RECT intersect(const RECT& a, const RECT& b) {
    return intersect_rects(a, b);
}

bool rect_empty(const RECT& r) {
    return is_empty_rect(r);
}

uint32_t blend_pixel(uint32_t dst, uint32_t src, uint32_t alpha) {
    if (alpha >= 255) return src;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t d = (dst >> shift) & 0xFF;
        uint32_t s = (src >> shift) & 0xFF;
        uint32_t c = (s * alpha + d * (255 - alpha) + 127) / 255;
        out |= c << shift;
    }
    return out;
}

Canvas::Canvas(const DcTarget& target) : surface_(target.surface), origin_(target.origin), clip_{0, 0, 0, 0} {
    if (surface_) clip_ = intersect(target.clip, surface_->bounds());
}

Canvas Canvas::clipped_to(const RECT& logical) const {
    Canvas copy = *this;
    copy.clip_ = to_surface(logical);
    return copy;
}

RECT Canvas::to_surface(const RECT& logical) const {
    RECT r{clamped_add(logical.left, origin_.x), clamped_add(logical.top, origin_.y),
           clamped_add(logical.right, origin_.x), clamped_add(logical.bottom, origin_.y)};
    return intersect(r, clip_);
}

RECT Canvas::visible(const RECT& logical) const {
    RECT r = to_surface(logical);
    if (rect_empty(r)) return RECT{0, 0, 0, 0};
    return RECT{r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

bool Canvas::contains(int x, int y) const {
    int sx = clamped_add(x, origin_.x);
    int sy = clamped_add(y, origin_.y);
    return surface_ && sx >= clip_.left && sx < clip_.right && sy >= clip_.top && sy < clip_.bottom;
}

uint32_t Canvas::get(int x, int y) const {
    return surface_->row(y + origin_.y)[x + origin_.x];
}

void Canvas::set(int x, int y, uint32_t pixel) {
    if (!contains(x, y)) return;
    surface_->row(y + origin_.y)[x + origin_.x] = pixel & 0xFFFFFF;
}

void Canvas::invert_pixel(int x, int y) {
    if (!contains(x, y)) return;
    surface_->row(y + origin_.y)[x + origin_.x] ^= 0xFFFFFF;
}

void Canvas::blend(int x, int y, uint32_t pixel, uint32_t alpha) {
    if (alpha == 0 || !contains(x, y)) return;
    uint32_t& dst = surface_->row(y + origin_.y)[x + origin_.x];
    dst = blend_pixel(dst, pixel, alpha);
}

void Canvas::fill(const RECT& logical, uint32_t pixel) {
    RECT r = to_surface(logical);
    if (rect_empty(r)) return;
    // The compiler stores one pixel at a time here, so wide areas fill only their first row that
    // way and copy it to the others with memcpy's wide stores (a whole client area gets 8x
    // faster); narrow ones, lines and bevels, are cheaper without the calls.
    constexpr size_t kCopyFrom = 32;
    uint32_t* first = surface_->row(r.top) + r.left;
    size_t width = static_cast<size_t>(r.right - r.left);
    std::fill_n(first, width, pixel & 0xFFFFFF);
    for (int y = r.top + 1; y < r.bottom; ++y) {
        uint32_t* row = surface_->row(y) + r.left;
        if (width < kCopyFrom)
            std::fill_n(row, width, pixel & 0xFFFFFF);
        else
            std::memcpy(row, first, width * sizeof(uint32_t));
    }
    surface_->dirty.add(r);
}

void Canvas::invert(const RECT& logical) {
    RECT r = to_surface(logical);
    if (rect_empty(r)) return;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = surface_->row(y);
        for (int x = r.left; x < r.right; ++x)
            row[x] ^= 0xFFFFFF;
    }
    surface_->dirty.add(r);
}

void Canvas::mark(const RECT& logical) {
    RECT r = to_surface(logical);
    if (surface_ && !rect_empty(r)) surface_->dirty.add(r);
}

}  // namespace plat::gdi
