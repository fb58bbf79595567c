#include "gdi/surface.h"

#include <algorithm>
#include <new>

#include "core/rect_math.h"

namespace plat {
namespace {

// Above this many rectangles presenting the bounding box is cheaper than presenting each one.
constexpr size_t kMaxDirtyRects = 16;

int64_t area_of(const RECT& r) {
    return int64_t{r.right - r.left} * (r.bottom - r.top);
}

// True when the two rectangles overlap or share an edge and their union is small (`small_union`
// device pixels) or not much more than what they cover: the sides of a focus rectangle go as one,
// while a thin strip that touches a wide band (a pane's edge under the header) stays apart, or
// presenting the union would send most of a window that did not change.
bool worth_merging(const RECT& a, const RECT& b, int64_t small_union) {
    if (!(a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)) return false;
    const int64_t covered = area_of(a) + area_of(b) - area_of(intersect_rects(a, b));
    const int64_t united = area_of(union_rects(a, b));
    return united <= small_union || united <= 3 * covered;
}

// 64 x 64 logical pixels: at scale 2 the divider's tracking rectangle, 6 x 406 logical pixels,
// is 12 x 812 device pixels, and each of its four sides would go on its own.
int64_t small_union(const DeviceScale& scale) {
    if (scale.is_identity()) return int64_t{64} * 64;
    const SIZE s = scale.to_device(SIZE{64, 64});
    return int64_t{s.cx} * s.cy;
}

constexpr int64_t kSmallestSolid = SolidAreas::kSmallest;
constexpr size_t kMaxSolidAreas = 32;

}  // namespace

void subtract_rect(const RECT& a, const RECT& cut, std::vector<RECT>& out) {
    const RECT overlap = intersect_rects(a, cut);
    if (is_empty_rect(overlap)) {
        out.push_back(a);
        return;
    }
    const RECT pieces[] = {{a.left, a.top, a.right, overlap.top},
                           {a.left, overlap.bottom, a.right, a.bottom},
                           {a.left, overlap.top, overlap.left, overlap.bottom},
                           {overlap.right, overlap.top, a.right, overlap.bottom}};
    for (const RECT& p : pieces)
        if (!is_empty_rect(p)) out.push_back(p);
}

void SolidAreas::uncovered(const RECT& r, uint32_t pixel, std::vector<RECT>& out) const {
    std::vector<RECT> left{r}, next;
    for (const Area& a : areas_) {
        if (a.pixel != pixel) continue;
        next.clear();
        for (const RECT& piece : left)
            subtract_rect(piece, a.rect, next);
        left.swap(next);
        if (left.empty()) return;
    }
    out.insert(out.end(), left.begin(), left.end());
}

bool SolidAreas::split(const RECT& r, std::vector<Area>& solid, std::vector<RECT>& rest, size_t most_pieces) const {
    const size_t first = solid.size();
    std::vector<RECT> left{r}, next;
    for (const Area& a : areas_) {
        const RECT part = intersect_rects(a.rect, r);
        if (is_empty_rect(part) || (!a.unwritten && area_of(part) < kSmallestSolid)) continue;
        solid.push_back(Area{part, a.pixel, a.unwritten});
        next.clear();
        for (const RECT& piece : left)
            subtract_rect(piece, part, next);
        left.swap(next);
        if (left.size() > most_pieces) {
            solid.resize(first);
            return false;
        }
    }
    rest.insert(rest.end(), left.begin(), left.end());
    return true;
}

void SolidAreas::unwritten_parts(const RECT& r, std::vector<Area>& out) const {
    for (const Area& a : areas_) {
        const RECT part = intersect_rects(a.rect, r);
        if (a.unwritten && !is_empty_rect(part)) out.push_back(Area{part, a.pixel, true});
    }
}

bool SolidAreas::any_unwritten() const {
    return std::any_of(areas_.begin(), areas_.end(), [](const Area& a) { return a.unwritten; });
}

void SolidAreas::keep(const Area& a, std::vector<Area>& to_write) {
    if (area_of(a.rect) >= kSmallestSolid) {
        areas_.push_back(a);
    } else if (a.unwritten && !is_empty_rect(a.rect)) {
        to_write.push_back(a);
    }
}

void SolidAreas::forget(const RECT& r, std::vector<Area>& to_write) {
    const bool touches_any = std::any_of(areas_.begin(), areas_.end(),
                                         [&](const Area& a) { return !is_empty_rect(intersect_rects(a.rect, r)); });
    if (!touches_any) return;
    std::vector<Area> before;
    before.swap(areas_);
    std::vector<RECT> pieces;
    for (const Area& a : before) {
        pieces.clear();
        subtract_rect(a.rect, r, pieces);
        for (const RECT& p : pieces)
            keep(Area{p, a.pixel, a.unwritten}, to_write);
    }
}

void SolidAreas::take_unwritten(const RECT& r, std::vector<Area>& to_write) {
    std::vector<Area> before;
    before.swap(areas_);
    std::vector<RECT> pieces;
    for (const Area& a : before) {
        const RECT part = intersect_rects(a.rect, r);
        if (!a.unwritten || is_empty_rect(part)) {
            areas_.push_back(a);
            continue;
        }
        to_write.push_back(Area{part, a.pixel, true});
        keep(Area{part, a.pixel, false}, to_write);
        pieces.clear();
        subtract_rect(a.rect, part, pieces);
        for (const RECT& p : pieces)
            keep(Area{p, a.pixel, true}, to_write);
    }
    // A cut may leave more areas than are kept.
    drop_smallest(to_write);
}

void SolidAreas::filled(const RECT& r, uint32_t pixel, bool unwritten, std::vector<Area>& to_write) {
    forget(r, to_write);
    keep(Area{r, pixel, unwritten}, to_write);
    drop_smallest(to_write);
}

// Beyond the most areas kept, the smallest go first: they save the least. Those unwritten are
// handed back to be written.
void SolidAreas::drop_smallest(std::vector<Area>& to_write) {
    if (areas_.size() <= kMaxSolidAreas) return;
    std::sort(areas_.begin(), areas_.end(),
              [](const Area& a, const Area& b) { return area_of(a.rect) > area_of(b.rect); });
    for (size_t i = kMaxSolidAreas; i < areas_.size(); ++i)
        if (areas_[i].unwritten) to_write.push_back(areas_[i]);
    areas_.resize(kMaxSolidAreas);
}

void Surface::drawn(const RECT& r) {
    dirty.add(r, scale);
    std::vector<SolidAreas::Area> to_write;
    solid.forget(r, to_write);
    write_areas(to_write);
    painted += static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
}

void Surface::write_unwritten(const RECT& r) {
    std::vector<SolidAreas::Area> to_write;
    solid.take_unwritten(intersect_rects(r, bounds()), to_write);
    write_areas(to_write);
}

void Surface::write_areas(const std::vector<SolidAreas::Area>& areas) {
    for (const SolidAreas::Area& a : areas) {
        const RECT r = intersect_rects(a.rect, bounds());
        for (LONG y = r.top; y < r.bottom; ++y)
            std::fill(row(static_cast<int>(y)) + r.left, row(static_cast<int>(y)) + r.right, a.pixel);
    }
}

void DirtyList::add(const RECT& rect, const DeviceScale& scale) {
    if (is_empty_rect(rect)) return;
    const int64_t small = small_union(scale);
    RECT merged = rect;
    // A union can reach rectangles the new one did not touch, so keep absorbing until stable.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (!worth_merging(rects_[i], merged, small)) continue;
            merged = union_rects(rects_[i], merged);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            grew = true;
            break;
        }
    }
    rects_.push_back(merged);
    if (rects_.size() <= kMaxDirtyRects) return;
    RECT all = rects_.front();
    for (const RECT& r : rects_)
        all = union_rects(all, r);
    rects_.assign(1, all);
}

// Always fresh memory, never the old pixels cleared: pixel memory comes zeroed (a new segment or
// mapping from the kernel), so the surface is black without a pass of its own over it, and the
// window's first paint is the first to touch its pages. The old memory goes first.
bool Surface::resize(int w, int h) {
    dirty.clear();
    solid.clear();
    PixelVector().swap(pixels);
    try {
        pixels.resize(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
    } catch (const std::bad_alloc&) {
        width = height = 0;
        return false;
    }
    width = std::max(w, 0);
    height = std::max(h, 0);
    dirty.add(bounds());
    return true;
}

}  // namespace plat
