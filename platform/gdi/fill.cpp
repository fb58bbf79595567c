// Rectangle painting: FillRect, FrameRect, InvertRect, DrawFocusRect and DrawEdge.
#include <windows.h>

#include <algorithm>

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

void fill_sides(Canvas& canvas, const RingSides& s, uint32_t pixel) {
    for (const RECT& side : {s.top, s.bottom, s.left, s.right})
        canvas.device_fill(side, pixel);
}

// Inverts every other logical pixel of one side, chosen by the parity of x + y in the DC's
// logical coordinates, so that the dots line up around corners and a second call restores each
// pixel exactly. `across` is the logical row (or column) of the line; along it each dot is the
// block of device pixels one logical pixel covers.
void invert_dotted(Canvas& canvas, const RECT& device_side, bool horizontal, int across) {
    RECT side =
        intersect(device_side, canvas.device_clip());  // a side far larger than the surface is walked only where seen
    if (rect_empty(side)) return;
    const DeviceScale& scale = canvas.scale();
    POINT origin = canvas.origin();
    int from = horizontal ? side.left : side.top, to = horizontal ? side.right : side.bottom;
    int shift = horizontal ? origin.x : origin.y;
    int l = scale.to_logical(from);
    // At a whole scale a dot is a block of scale x scale pixels, at 1 a single pixel: the
    // divider's tracking rectangle inverts hundreds of them on every pointer motion, and a
    // clipped rectangle per dot cost most of the drag's time.
    if (scale.units() % DeviceScale::kUnit == 0) {
        const bool first_on = ((static_cast<unsigned>(l - shift) + static_cast<unsigned>(across)) & 1) == 0;
        canvas.device_xor_dashes(side, horizontal, scale.to_device(first_on ? l : l + 1), scale.to_device(1));
        canvas.device_mark(side);
        return;
    }
    for (int start = from; start < to; ++l) {
        int end = std::min(scale.to_device(l + 1), to);
        if (((static_cast<unsigned>(l - shift) + static_cast<unsigned>(across)) & 1) == 0) {
            canvas.device_xor_rect(horizontal ? RECT{start, side.top, end, side.bottom}
                                              : RECT{side.left, start, side.right, end});
        }
        start = end;
    }
    canvas.device_mark(side);
}

void focus_rect(Canvas& canvas, const RECT& r) {
    RingSides s = ring_sides(canvas, r, 0, Corners::Frame);
    invert_dotted(canvas, s.top, true, r.top);
    invert_dotted(canvas, s.bottom, true, plat::clamped_sub(r.bottom, 1));
    invert_dotted(canvas, s.left, false, r.left);
    invert_dotted(canvas, s.right, false, plat::clamped_sub(r.right, 1));
}

// One ring of an edge: the top-left lines first, then the bottom-right lines, which own the
// top-right and bottom-left corner pixels.
struct Ring {
    int top_left;  // COLOR_* index
    int bottom_right;
};

// The lines in from each side ring `n` of an edge lies; sides the flags leave out are not drawn.
RECT ring_lines(UINT flags, int n) {
    return RECT{(flags & BF_LEFT) ? n : -1, (flags & BF_TOP) ? n : -1, (flags & BF_RIGHT) ? n : -1,
                (flags & BF_BOTTOM) ? n : -1};
}

void paint_ring(Canvas& canvas, const RECT& r, UINT flags, int n, const Ring& ring) {
    RingSides s = ring_sides(canvas, r, ring_lines(flags, n), Corners::Bevel);
    uint32_t tl = sys_pixel(ring.top_left);
    uint32_t br = sys_pixel(ring.bottom_right);
    canvas.device_fill(s.top, tl);
    canvas.device_fill(s.left, tl);
    canvas.device_fill(s.bottom, br);
    canvas.device_fill(s.right, br);
}

RECT inset(const RECT& r, UINT flags, int by) {
    RECT out = r;
    if (flags & BF_LEFT) out.left += by;
    if (flags & BF_TOP) out.top += by;
    if (flags & BF_RIGHT) out.right -= by;
    if (flags & BF_BOTTOM) out.bottom -= by;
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

// Returns the logical rectangle inside the edge; the middle is filled in device pixels up to the
// lines, which may be wider than their logical pixels.
RECT draw_edge(Canvas& canvas, const RECT& r, UINT edge, UINT flags) {
    int rings = 0;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) paint_ring(canvas, r, flags, rings++, outer_ring(edge));
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) paint_ring(canvas, r, flags, rings++, inner_ring(edge));
    RECT lines = ring_lines(flags, rings);
    if (flags & BF_MIDDLE) {
        auto count = [](LONG n) { return static_cast<int>(std::max<LONG>(n, 0)); };
        RECT middle =
            canvas.device_inset(r, count(lines.left), count(lines.top), count(lines.right), count(lines.bottom));
        canvas.device_fill(middle, sys_pixel(COLOR_BTNFACE));
    }
    return inset(r, flags, rings);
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
    uint32_t pixel = plat::pixel_from_colorref(paint->color);
    if (paint->paints)
        plat::gdi::fill_sides(canvas, plat::gdi::ring_sides(canvas, *rect, 0, plat::gdi::Corners::Frame), pixel);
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
    plat::gdi::focus_rect(canvas, *rect);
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
