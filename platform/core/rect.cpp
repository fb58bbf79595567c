// The rectangle helpers of the API, over the arithmetic in rect_math.h.
#include <windows.h>

#include "core/rect_math.h"

using plat::is_empty_rect;

namespace {

// The native platform's rectangle helpers wrap around at the ends of the int range.
int wrap_add(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

}  // namespace

extern "C" BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

extern "C" BOOL WINAPI SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

extern "C" BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

extern "C" BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect = RECT{wrap_add(rect->left, -dx), wrap_add(rect->top, -dy), wrap_add(rect->right, dx),
                 wrap_add(rect->bottom, dy)};
    return TRUE;
}

extern "C" BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect =
        RECT{wrap_add(rect->left, dx), wrap_add(rect->top, dy), wrap_add(rect->right, dx), wrap_add(rect->bottom, dy)};
    return TRUE;
}

// An empty result is stored as (0, 0, 0, 0).
extern "C" BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = plat::intersect_rects(*a, *b);
    return !is_empty_rect(*dst);
}

// Empty rectangles take no part; two empty ones give (0, 0, 0, 0) and FALSE.
extern "C" BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    if (is_empty_rect(*a) && is_empty_rect(*b)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = plat::union_rects(*a, *b);
    return TRUE;
}

extern "C" BOOL WINAPI IsRectEmpty(const RECT* rect) {
    return !rect || is_empty_rect(*rect);
}

extern "C" BOOL WINAPI PtInRect(const RECT* rect, POINT p) {
    return rect && plat::rect_contains(*rect, p);
}

extern "C" BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
