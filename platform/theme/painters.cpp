// Bevels and glyphs of button-like parts: push buttons, arrow buttons, scroll bar parts, the
// client edge and the focus rectangle.
#include <algorithm>

#include "theme/draw.h"
#include "theme/theme.h"

namespace plat::theme {
namespace {

// The raised look of a push button: white and dark shadow outside, light and shadow inside.
void raised_button_bevel(HDC hdc, const RECT& r, int index) {
    ring(hdc, r, color(COLOR_BTNHIGHLIGHT), color(COLOR_3DDKSHADOW), index);
    ring(hdc, r, color(COLOR_3DLIGHT), color(COLOR_BTNSHADOW), index + 1);
}

// A solid triangle pointing `arrow`, `size` rows deep, centred on (cx, cy).
void triangle(HDC hdc, int cx, int cy, int size, Arrow arrow, COLORREF c) {
    for (int i = 0; i < size; ++i) {
        int half = size - 1 - i;  // row i is 2 * half + 1 pixels long
        int depth = i - size / 2;
        switch (arrow) {
            case Arrow::Up:
                fill(hdc, RECT{cx - half, cy - depth, cx + half + 1, cy - depth + 1}, c);
                break;
            case Arrow::Down:
                fill(hdc, RECT{cx - half, cy + depth, cx + half + 1, cy + depth + 1}, c);
                break;
            case Arrow::Left:
                fill(hdc, RECT{cx - depth, cy - half, cx - depth + 1, cy + half + 1}, c);
                break;
            case Arrow::Right:
                fill(hdc, RECT{cx + depth, cy - half, cx + depth + 1, cy + half + 1}, c);
                break;
        }
    }
}

void arrow_glyph(HDC hdc, const RECT& r, Arrow arrow, PushState state) {
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int size = std::max(1, (std::min(w, h) - 4) / 3);  // 4 rows in a 17-pixel button
    int cx = r.left + (w - 1) / 2;
    int cy = r.top + (h - 1) / 2;
    if (state == PushState::Pressed) ++cx, ++cy;
    if (state != PushState::Disabled) return triangle(hdc, cx, cy, size, arrow, color(COLOR_BTNTEXT));
    // Disabled glyphs are embossed: a highlight copy one pixel down-right under a shadow copy.
    triangle(hdc, cx + 1, cy + 1, size, arrow, color(COLOR_BTNHIGHLIGHT));
    triangle(hdc, cx, cy, size, arrow, color(COLOR_BTNSHADOW));
}

}  // namespace

RECT paint_button_face(HDC hdc, const RECT& rect, PushState state, bool is_default) {
    int outer = is_default ? 1 : 0;  // the default button's dark frame
    if (is_default) frame_sys(hdc, rect, COLOR_3DDKSHADOW);
    fill_inside(hdc, rect, outer + 1, COLOR_BTNFACE);
    if (state == PushState::Pressed) {
        // Pressed buttons go flat with a shadow line, and their content moves down-right.
        frame_sys(hdc, rect, COLOR_BTNSHADOW, outer);
        return offset(deflate(rect, outer + 2), 1, 1);
    }
    raised_button_bevel(hdc, rect, outer);
    return deflate(rect, outer + 2);
}

void paint_focus_rect(HDC hdc, const RECT& rect) {
    DrawFocusRect(hdc, &rect);
}

void paint_client_edge(HDC hdc, const RECT& rect) {
    RECT r = rect;
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
}

void paint_arrow_button(HDC hdc, const RECT& rect, Arrow arrow, PushState state) {
    fill_sys(hdc, rect, COLOR_BTNFACE);
    if (state == PushState::Pressed)
        frame_sys(hdc, rect, COLOR_BTNSHADOW);
    else
        raised_part_bevel(hdc, rect);
    arrow_glyph(hdc, rect, arrow, state);
}

void paint_scroll_track(HDC hdc, const RECT& rect, bool pressed) {
    if (pressed) return fill_checker(hdc, rect, color(COLOR_3DDKSHADOW), color(COLOR_BTNSHADOW));
    fill_checker(hdc, rect, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNFACE));
}

void paint_scroll_thumb(HDC hdc, const RECT& rect) {
    fill_sys(hdc, rect, COLOR_BTNFACE);
    raised_part_bevel(hdc, rect);
}

}  // namespace plat::theme
