#include "theme/draw.h"

#include "gdi/dc_state.h"
#include "gdi/raster.h"
#include "theme/theme.h"

namespace plat::theme {
namespace {

bool canvas_for(HDC hdc, gdi::Canvas& out) {
    const gdi::DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return false;
    out = gdi::Canvas(dc->target);
    return true;
}

}  // namespace

COLORREF color(int sys_index) {
    return system_color(sys_index);
}

void fill(HDC hdc, const RECT& rect, COLORREF c) {
    gdi::Canvas canvas(gdi::DcTarget{});
    if (canvas_for(hdc, canvas)) canvas.fill(rect, pixel_from_colorref(c));
}

void fill_sys(HDC hdc, const RECT& rect, int sys_index) {
    fill(hdc, rect, color(sys_index));
}

void ring(HDC hdc, const RECT& r, COLORREF top_left, COLORREF bottom_right, int index) {
    gdi::Canvas canvas(gdi::DcTarget{});
    if (gdi::rect_empty(deflate(r, index)) || !canvas_for(hdc, canvas)) return;
    gdi::RingSides s = gdi::ring_sides(canvas, r, index, gdi::Corners::Bevel);
    canvas.device_fill(s.top, pixel_from_colorref(top_left));
    canvas.device_fill(s.left, pixel_from_colorref(top_left));
    canvas.device_fill(s.bottom, pixel_from_colorref(bottom_right));
    canvas.device_fill(s.right, pixel_from_colorref(bottom_right));
}

void raised_part_bevel(HDC hdc, const RECT& r, int index) {
    ring(hdc, r, color(COLOR_3DLIGHT), color(COLOR_3DDKSHADOW), index);
    ring(hdc, r, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW), index + 1);
}

void sunken_part_bevel(HDC hdc, const RECT& r, int index) {
    ring(hdc, r, color(COLOR_3DDKSHADOW), color(COLOR_BTNHIGHLIGHT), index);
    ring(hdc, r, color(COLOR_BTNSHADOW), color(COLOR_3DLIGHT), index + 1);
}

void frame_sys(HDC hdc, const RECT& rect, int sys_index, int index) {
    ring(hdc, rect, color(sys_index), color(sys_index), index);
}

void fill_inside(HDC hdc, const RECT& rect, int lines, int sys_index) {
    gdi::Canvas canvas(gdi::DcTarget{});
    if (canvas_for(hdc, canvas))
        canvas.device_fill(canvas.device_inset(rect, lines), pixel_from_colorref(color(sys_index)));
}

void pixel(HDC hdc, int x, int y, COLORREF c) {
    fill(hdc, RECT{x, y, x + 1, y + 1}, c);
}

void fill_checker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd) {
    gdi::Canvas canvas(gdi::DcTarget{});
    if (!canvas_for(hdc, canvas)) return;
    uint32_t pe = pixel_from_colorref(even);
    uint32_t po = pixel_from_colorref(odd);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            canvas.set(x, y, ((x + y) & 1) ? po : pe);
    }
    canvas.mark(rect);
}

RECT deflate(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}
RECT offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace plat::theme
