// Rectangle painting: FillRect, FrameRect, InvertRect, DrawFocusRect and DrawEdge.
#include <windows.h>

#include "core/rect_math.h"
#include "gdi/dc_state.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "theme/theme.h"

namespace plat::gdi {
namespace {

uint32_t sys_pixel(int index) {
    return pixel_from_colorref(theme::system_color(index));
}

// The four 1-pixel sides of a rectangle, each pixel in exactly one of them.
struct Sides {
    RECT top, bottom, left, right;
};

Sides sides_of(const RECT& r) {
    Sides s{};
    int top1 = plat::clamped_add(r.top, 1), bottom1 = plat::clamped_sub(r.bottom, 1);
    int left1 = plat::clamped_add(r.left, 1), right1 = plat::clamped_sub(r.right, 1);
    s.top = RECT{r.left, r.top, r.right, top1};
    s.bottom = bottom1 > r.top ? RECT{r.left, bottom1, r.right, r.bottom} : RECT{0, 0, 0, 0};
    s.left = RECT{r.left, top1, left1, bottom1};
    s.right = right1 > r.left ? RECT{right1, top1, r.right, bottom1} : RECT{0, 0, 0, 0};
    return s;
}

void frame(Canvas& canvas, const RECT& r, uint32_t pixel) {
    Sides s = sides_of(r);
    for (const RECT& side : {s.top, s.bottom, s.left, s.right})
        canvas.fill(side, pixel);
}

// Inverts every other pixel of one side, chosen by the parity of x + y so that the dots line
// up around corners and a second call restores each pixel exactly.
void invert_dotted(Canvas& canvas, const RECT& whole) {
    RECT side = canvas.visible(whole);  // a side far larger than the surface is walked only where seen
    if (rect_empty(side)) return;
    for (int y = side.top; y < side.bottom; ++y) {
        for (int x = side.left; x < side.right; ++x) {
            if (((static_cast<unsigned>(x) + static_cast<unsigned>(y)) & 1) == 0) canvas.invert_pixel(x, y);
        }
    }
    canvas.mark(side);
}

// One ring of an edge: the top-left lines first, then the bottom-right lines, which own the
// top-right and bottom-left corner pixels.
struct Ring {
    int top_left;  // COLOR_* index
    int bottom_right;
};

void paint_ring(Canvas& canvas, const RECT& r, UINT flags, const Ring& ring) {
    uint32_t tl = sys_pixel(ring.top_left);
    uint32_t br = sys_pixel(ring.bottom_right);
    // Without a right or bottom line, the top or left line runs to the end.
    int top_end = r.right - ((flags & BF_RIGHT) ? 1 : 0);
    int left_end = r.bottom - ((flags & BF_BOTTOM) ? 1 : 0);
    if (flags & BF_TOP) canvas.fill(RECT{r.left, r.top, top_end, r.top + 1}, tl);
    if (flags & BF_LEFT) canvas.fill(RECT{r.left, r.top, r.left + 1, left_end}, tl);
    if (flags & BF_BOTTOM) canvas.fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT) canvas.fill(RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

RECT inset(const RECT& r, UINT flags) {
    RECT out = r;
    if (flags & BF_LEFT) ++out.left;
    if (flags & BF_TOP) ++out.top;
    if (flags & BF_RIGHT) --out.right;
    if (flags & BF_BOTTOM) --out.bottom;
    return out;
}

Ring outer_ring(UINT edge) {
    if (edge & BDR_RAISEDOUTER) return Ring{COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return Ring{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

Ring inner_ring(UINT edge) {
    if (edge & BDR_RAISEDINNER) return Ring{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return Ring{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

RECT draw_edge(Canvas& canvas, RECT r, UINT edge, UINT flags) {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        paint_ring(canvas, r, flags, outer_ring(edge));
        r = inset(r, flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        paint_ring(canvas, r, flags, inner_ring(edge));
        r = inset(r, flags);
    }
    if (flags & BF_MIDDLE) canvas.fill(r, sys_pixel(COLOR_BTNFACE));
    return r;
}

}  // namespace
}  // namespace plat::gdi

using plat::gdi::Canvas;
using plat::gdi::DeviceContext;

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    auto paint = plat::gdi::brush_paint(brush);
    if (!dc || !rect || !paint) return 0;
    Canvas canvas(dc->target);
    if (paint->paints) canvas.fill(*rect, plat::pixel_from_colorref(paint->color));
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    auto paint = plat::gdi::brush_paint(brush);
    if (!dc || !rect || !paint) return 0;
    if (plat::gdi::rect_empty(*rect)) return 0;
    Canvas canvas(dc->target);
    if (paint->paints) plat::gdi::frame(canvas, *rect, plat::pixel_from_colorref(paint->color));
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !rect) return FALSE;
    Canvas canvas(dc->target);
    canvas.invert(*rect);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !rect) return FALSE;
    if (plat::gdi::rect_empty(*rect)) return TRUE;
    Canvas canvas(dc->target);
    plat::gdi::Sides s = plat::gdi::sides_of(*rect);
    for (const RECT& side : {s.top, s.bottom, s.left, s.right})
        plat::gdi::invert_dotted(canvas, side);
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !rect) return FALSE;
    Canvas canvas(dc->target);
    RECT inner = plat::gdi::draw_edge(canvas, *rect, edge, flags);
    if (flags & BF_ADJUST) *rect = inner;
    return TRUE;
}

}  // extern "C"
