#include "gdi/surface.h"

#include <algorithm>
#include <new>

#include "core/rect_math.h"

namespace plat {
namespace {

// Above this many rectangles presenting the bounding box is cheaper than presenting each one.
constexpr size_t kMaxDirtyRects = 16;

// True when the two rectangles overlap or share an edge, so their union wastes little.
bool touches(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void DirtyList::add(const RECT& rect) {
    if (is_empty_rect(rect)) return;
    RECT merged = rect;
    // A union can reach rectangles the new one did not touch, so keep absorbing until stable.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (!touches(rects_[i], merged)) continue;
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

bool Surface::resize(int w, int h) {
    dirty.clear();
    try {
        pixels.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0);
    } catch (const std::bad_alloc&) {
        PixelVector().swap(pixels);
        width = height = 0;
        return false;
    }
    width = std::max(w, 0);
    height = std::max(h, 0);
    dirty.add(bounds());
    return true;
}

}  // namespace plat
