// Drawing primitives the painters share: solid fills, 1-pixel bevel rings, single pixels.
// They draw through the DC's clip like every GDI call.
#pragma once

#include <windows.h>

namespace plat::theme {

COLORREF color(int sys_index);
void fill(HDC hdc, const RECT& rect, COLORREF c);
void fill_sys(HDC hdc, const RECT& rect, int sys_index);
// A 1-pixel ring: top and left in `top_left`, bottom and right (with those corners) in
// `bottom_right`.
void ring(HDC hdc, const RECT& rect, COLORREF top_left, COLORREF bottom_right);
// The 2-pixel raised look of scroll bar parts and caption boxes (DrawEdge's EDGE_RAISED), and
// its sunken counterpart.
void raised_part_bevel(HDC hdc, const RECT& rect);
void sunken_part_bevel(HDC hdc, const RECT& rect);
void frame_sys(HDC hdc, const RECT& rect, int sys_index);
void pixel(HDC hdc, int x, int y, COLORREF c);
// A checkerboard of two colors, aligned to the DC's coordinates.
void fill_checker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd);
RECT deflate(const RECT& rect, int by);
RECT offset(const RECT& rect, int dx, int dy);

}  // namespace plat::theme
