// Rectangle arithmetic shared by every layer. Rectangles include their left and top edges and
// exclude their right and bottom edges; an empty rectangle has no width or no height.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace plat {

// Coordinate sums held to the int range: a rectangle pushed past either end stays at the end,
// outside every surface, instead of overflowing.
inline int clamped_add(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}
inline int clamped_sub(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, INT_MIN, INT_MAX));
}

inline int width_of(const RECT& r) {
    return clamped_sub(r.right, r.left);
}
inline int height_of(const RECT& r) {
    return clamped_sub(r.bottom, r.top);
}
inline bool is_empty_rect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool rect_contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline RECT offset_rect(RECT r, int dx, int dy) {
    return RECT{clamped_add(r.left, dx), clamped_add(r.top, dy), clamped_add(r.right, dx), clamped_add(r.bottom, dy)};
}
// The same size with its top-left corner at (x, y).
inline RECT rect_moved_to(const RECT& r, int x, int y) {
    return RECT{x, y, clamped_add(x, width_of(r)), clamped_add(y, height_of(r))};
}
// The same top-left corner with the given size.
inline RECT rect_sized_to(const RECT& r, int cx, int cy) {
    return RECT{r.left, r.top, clamped_add(r.left, cx), clamped_add(r.top, cy)};
}

// An empty intersection is (0, 0, 0, 0).
inline RECT intersect_rects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return is_empty_rect(r) ? RECT{0, 0, 0, 0} : r;
}

// Empty rectangles take no part.
inline RECT union_rects(const RECT& a, const RECT& b) {
    if (is_empty_rect(a)) return b;
    if (is_empty_rect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace plat
