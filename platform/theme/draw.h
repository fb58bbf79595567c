// Drawing primitives the painters share: solid fills, 1-pixel bevel rings, single pixels.
// They draw through the DC's clip like every GDI call.
#pragma once

#include <windows.h>

namespace plat::theme {

COLORREF color(int sys_index);
void fill(HDC hdc, const RECT& rect, COLORREF c);
void fill_sys(HDC hdc, const RECT& rect, int sys_index);
// A ring of 1-pixel lines `index` lines in from the edges of `rect` (0: the outermost): top and
// left in `top_left`, bottom and right (with those corners) in `bottom_right`. Lines are drawn
// in device pixels, equally thick on every side at any scale (gdi/device_scale.h).
void ring(HDC hdc, const RECT& rect, COLORREF top_left, COLORREF bottom_right, int index = 0);
// The 2-pixel raised look of scroll bar parts and caption boxes (DrawEdge's EDGE_RAISED), and
// its sunken counterpart, `index` lines in from the edges.
void raised_part_bevel(HDC hdc, const RECT& rect, int index = 0);
void sunken_part_bevel(HDC hdc, const RECT& rect, int index = 0);
void frame_sys(HDC hdc, const RECT& rect, int sys_index, int index = 0);
// Fills what lies inside `lines` lines of the look from the edges of `rect`.
void fill_inside(HDC hdc, const RECT& rect, int lines, int sys_index);
void pixel(HDC hdc, int x, int y, COLORREF c);
// A checkerboard of two colors, aligned to the DC's coordinates.
void fill_checker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd);
RECT deflate(const RECT& rect, int by);
RECT offset(const RECT& rect, int dx, int dy);

}  // namespace plat::theme
