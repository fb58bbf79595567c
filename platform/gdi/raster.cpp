#include "gdi/raster.h"

#include <algorithm>
#include <cstring>

#include "core/rect_math.h"

namespace plat::gdi {
namespace {

InkObserver g_ink_observer = nullptr;  // set by tests only

}  // namespace

void set_ink_observer(InkObserver observer) {
    g_ink_observer = observer;
}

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

Canvas::Canvas(const DcTarget& target)
    : surface_(target.surface), origin_(target.origin), clip_{0, 0, 0, 0}, painted_later_(target.painted_later) {
    if (!surface_) return;
    scale_ = surface_->scale;
    clip_ = intersect(scale_.to_device(target.clip), surface_->bounds());
}

Canvas Canvas::clipped_to(const RECT& logical) const {
    Canvas copy = *this;
    copy.clip_ = to_surface(logical);
    return copy;
}

RECT Canvas::device_rect(const RECT& logical) const {
    RECT r{clamped_add(logical.left, origin_.x), clamped_add(logical.top, origin_.y),
           clamped_add(logical.right, origin_.x), clamped_add(logical.bottom, origin_.y)};
    return scale_.to_device(r);
}

POINT Canvas::device_point(int x, int y) const {
    return scale_.to_device(POINT{clamped_add(x, origin_.x), clamped_add(y, origin_.y)});
}

RECT Canvas::device_inset(const RECT& logical, int left, int top, int right, int bottom) const {
    RECT r{clamped_add(logical.left, origin_.x), clamped_add(logical.top, origin_.y),
           clamped_add(logical.right, origin_.x), clamped_add(logical.bottom, origin_.y)};
    return scale_.inset_lines(r, left, top, right, bottom);
}

RECT Canvas::to_surface(const RECT& logical) const {
    return intersect(device_rect(logical), clip_);
}

RECT Canvas::visible(const RECT& logical) const {
    RECT r = scale_.to_logical(to_surface(logical));
    if (rect_empty(r)) return RECT{0, 0, 0, 0};
    return RECT{r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

bool Canvas::contains(int x, int y) const {
    return surface_ && !rect_empty(to_surface(RECT{x, y, clamped_add(x, 1), clamped_add(y, 1)}));
}

uint32_t Canvas::get(int x, int y) const {
    RECT r = to_surface(RECT{x, y, clamped_add(x, 1), clamped_add(y, 1)});
    surface_->prepare(r);
    return surface_->row(r.top)[r.left];
}

void Canvas::set(int x, int y, uint32_t pixel) {
    RECT r = to_surface(RECT{x, y, clamped_add(x, 1), clamped_add(y, 1)});
    for (int dy = r.top; dy < r.bottom; ++dy)
        std::fill(surface_->row(dy) + r.left, surface_->row(dy) + r.right, pixel & 0xFFFFFF);
}

void Canvas::invert_pixel(int x, int y) {
    RECT r = to_surface(RECT{x, y, clamped_add(x, 1), clamped_add(y, 1)});
    surface_->prepare(r);
    for (int dy = r.top; dy < r.bottom; ++dy) {
        for (int dx = r.left; dx < r.right; ++dx)
            surface_->row(dy)[dx] ^= 0xFFFFFF;
    }
}

bool Canvas::device_contains(int x, int y) const {
    return surface_ && x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
}

void Canvas::device_xor_rect(const RECT& device) {
    RECT r = intersect(device, clip_);
    if (!rect_empty(r)) surface_->prepare(r);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = surface_->row(y);
        for (int x = r.left; x < r.right; ++x)
            row[x] ^= 0xFFFFFF;
    }
}

namespace {

// Where the dash that reaches `from` starts: at or before it, a whole number of periods from `on_start`.
int dash_start(int from, int on_start, int period) {
    const int into = (from - on_start) % period;
    return from - (into < 0 ? into + period : into);
}

}  // namespace

void Canvas::device_xor_dashes(const RECT& device, bool horizontal, int on_start, int dash) {
    const RECT r = intersect(device, clip_);
    if (rect_empty(r) || dash <= 0) return;
    surface_->prepare(r);
    const int period = 2 * dash;
    const int from = horizontal ? r.left : r.top, to = horizontal ? r.right : r.bottom;
    int first = dash_start(from, on_start, period);
    if (first + dash <= from) first += period;  // the dash before the first pixel ends ahead of it
    if (first >= to) return;
    if (horizontal) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = surface_->row(y);
            if (dash == 1) {  // scale 1: every other pixel
                for (int x = first; x < r.right; x += 2)
                    row[x] ^= 0xFFFFFF;
                continue;
            }
            for (int x = first; x < r.right; x += period) {
                for (int i = std::max<int>(x, r.left); i < std::min<int>(x + dash, r.right); ++i)
                    row[i] ^= 0xFFFFFF;
            }
        }
        return;
    }
    // A tracking rectangle's sides are hundreds of rows of a line or two: step a pointer down
    // them rather than work out each row.
    const int span = r.right - r.left;
    const ptrdiff_t width = surface_->width;
    if (dash == 1 && span == 1) {  // scale 1: no inner loop for the compiler to prepare on every row
        uint32_t* row = surface_->row(first) + r.left;
        for (int y = first; y < r.bottom; y += 2, row += 2 * width)
            *row ^= 0xFFFFFF;
        return;
    }
    for (int top = first; top < r.bottom; top += period) {
        const int end = std::min<int>(top + dash, r.bottom);
        uint32_t* row = surface_->row(std::max<int>(top, r.top)) + r.left;
        for (int y = std::max<int>(top, r.top); y < end; ++y, row += width) {
            if (span == 2) {  // a side at scale 2
                row[0] ^= 0xFFFFFF;
                row[1] ^= 0xFFFFFF;
                continue;
            }
            for (int x = 0; x < span; ++x)
                row[x] ^= 0xFFFFFF;
        }
    }
}

void Canvas::device_blend(int x, int y, uint32_t pixel, uint32_t alpha) {
    if (alpha == 0 || !device_contains(x, y)) return;
    uint32_t& dst = surface_->row(y)[x];
    dst = blend_pixel(dst, pixel, alpha);
}

void Canvas::fill(const RECT& logical, uint32_t pixel) {
    device_fill(device_rect(logical), pixel);
}

// Only what does not hold the pixel already is written: neither the parts of the rectangle that
// windows painted later cover (DcTarget::painted_later) nor those a fill left in the same color.
void Canvas::device_fill(const RECT& device, uint32_t pixel) {
    RECT r = intersect(device, clip_);
    if (rect_empty(r)) return;
    pixel &= 0xFFFFFF;
    std::vector<RECT> parts{r}, next;
    if (painted_later_) {
        for (const RECT& later : *painted_later_) {
            next.clear();
            for (const RECT& part : parts)
                subtract_rect(part, scale_.to_device(later), next);
            parts.swap(next);
        }
    }
    std::vector<SolidAreas::Area> to_write;
    for (const RECT& part : parts) {
        next.clear();
        surface_->solid.uncovered(part, pixel, next);
        const bool unwritten = surface_->fills_unwritten &&
                               int64_t{part.right - part.left} * (part.bottom - part.top) >= SolidAreas::kSmallest;
        if (unwritten) {
            for (const RECT& changed : next) {
                surface_->dirty.add(changed);
                surface_->painted += static_cast<uint64_t>(changed.right - changed.left) *
                                     static_cast<uint64_t>(changed.bottom - changed.top);
            }
        } else {
            // What an unwritten fill of the same color left here stays as it is below, and is
            // known as written from now on.
            surface_->prepare(part);
            for (const RECT& changed : next)
                write_fill(changed, pixel);
        }
        to_write.clear();
        surface_->solid.filled(part, pixel, unwritten, to_write);
        surface_->write_areas(to_write);
    }
}

void Canvas::write_fill(const RECT& r, uint32_t pixel) {
    // The compiler stores one pixel at a time here, so wide areas fill only their first row that
    // way and copy it to the others with memcpy's wide stores (a whole client area gets 8x
    // faster); narrow ones, lines and bevels, are cheaper without the calls.
    constexpr size_t kCopyFrom = 32;
    uint32_t* first = surface_->row(r.top) + r.left;
    size_t width = static_cast<size_t>(r.right - r.left);
    std::fill_n(first, width, pixel);
    for (int y = r.top + 1; y < r.bottom; ++y) {
        uint32_t* row = surface_->row(y) + r.left;
        if (width < kCopyFrom)
            std::fill_n(row, width, pixel);
        else
            std::memcpy(row, first, width * sizeof(uint32_t));
    }
    surface_->dirty.add(r);
    surface_->painted += width * static_cast<uint64_t>(r.bottom - r.top);
}

void Canvas::invert(const RECT& logical) {
    device_invert(device_rect(logical));
}

void Canvas::device_invert(const RECT& device) {
    RECT r = intersect(device, clip_);
    if (rect_empty(r)) return;
    device_xor_rect(r);
    surface_->drawn(r);
}

void Canvas::mark(const RECT& logical) {
    device_mark(device_rect(logical));
}

void Canvas::device_mark(const RECT& device) {
    RECT r = intersect(device, clip_);
    if (surface_ && !rect_empty(r)) surface_->drawn(r);
}

void Canvas::device_prepare(const RECT& device) {
    RECT r = intersect(device, clip_);
    if (surface_ && !rect_empty(r)) surface_->prepare(r);
}

void Canvas::mark_ink(const RECT& device) {
    device_mark(device);
    RECT r = intersect(device, clip_);
    if (g_ink_observer && surface_ && !rect_empty(r)) g_ink_observer(*surface_, r);
}

RingSides ring_sides(const Canvas& canvas, const RECT& logical, const RECT& lines, Corners corners) {
    auto count = [](LONG n) { return static_cast<int>(std::max<LONG>(n, 0)); };
    RECT o = canvas.device_inset(logical, count(lines.left), count(lines.top), count(lines.right), count(lines.bottom));
    RECT i = canvas.device_inset(logical, count(lines.left + 1), count(lines.top + 1), count(lines.right + 1),
                                 count(lines.bottom + 1));
    // A side that is not drawn leaves its inner edge where the outer one is.
    if (lines.left < 0) i.left = o.left;
    if (lines.top < 0) i.top = o.top;
    if (lines.right < 0) i.right = o.right;
    if (lines.bottom < 0) i.bottom = o.bottom;
    RECT none{0, 0, 0, 0};
    RingSides s{};
    if (corners == Corners::Bevel) {
        s.top = lines.top < 0 ? none : RECT{o.left, o.top, i.right, i.top};
        s.left = lines.left < 0 ? none : RECT{o.left, o.top, i.left, i.bottom};
        s.bottom = lines.bottom < 0 ? none : RECT{o.left, i.bottom, o.right, o.bottom};
        s.right = lines.right < 0 ? none : RECT{i.right, o.top, o.right, o.bottom};
        return s;
    }
    // Too small for four sides: the later ones start where the earlier ones end.
    int bottom_top = std::max(i.bottom, i.top);
    s.top = RECT{o.left, o.top, o.right, i.top};
    s.bottom = RECT{o.left, bottom_top, o.right, o.bottom};
    s.left = RECT{o.left, i.top, i.left, std::min(i.bottom, bottom_top)};
    s.right = RECT{std::max(i.right, i.left), i.top, o.right, std::min(i.bottom, bottom_top)};
    return s;
}

RingSides ring_sides(const Canvas& canvas, const RECT& logical, int ring, Corners corners) {
    return ring_sides(canvas, logical, RECT{ring, ring, ring, ring}, corners);
}

}  // namespace plat::gdi
