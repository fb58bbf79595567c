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

void ring(HDC hdc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
    if (gdi::rect_empty(r)) return;
    fill(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
    fill(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    fill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    fill(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

void raised_part_bevel(HDC hdc, const RECT& r) {
    ring(hdc, r, color(COLOR_3DLIGHT), color(COLOR_3DDKSHADOW));
    ring(hdc, deflate(r, 1), color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW));
}

void sunken_part_bevel(HDC hdc, const RECT& r) {
    ring(hdc, r, color(COLOR_3DDKSHADOW), color(COLOR_BTNHIGHLIGHT));
    ring(hdc, deflate(r, 1), color(COLOR_BTNSHADOW), color(COLOR_3DLIGHT));
}

void frame_sys(HDC hdc, const RECT& rect, int sys_index) {
    ring(hdc, rect, color(sys_index), color(sys_index));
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
