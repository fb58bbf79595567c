// Window frames and captions: the gradient band, the icon, the title and the caption boxes.
#include <algorithm>
#include <cstdint>

#include "core/rect_math.h"
#include "gdi/text.h"
#include "theme/draw.h"
#include "theme/theme.h"

namespace plat::theme {
namespace {

COLORREF mix(COLORREF a, COLORREF b, int num, int den) {
    auto channel = [&](int shift) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<COLORREF>(ca + (cb - ca) * int64_t{num} / den) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Left to right from the caption color to its gradient partner, one column at a time.
void gradient(HDC hdc, const RECT& r, COLORREF from, COLORREF to) {
    int span = std::max(2, plat::width_of(r)) - 1;
    // Neighbouring columns mostly share a color (a caption has under a hundred shades across
    // hundreds of columns), so each run of one color is a single fill.
    for (int x = r.left; x < r.right;) {
        COLORREF c = mix(from, to, plat::clamped_sub(x, r.left), span);
        // Each channel moves one way only, so a color's columns are contiguous: the end of the run
        // is found by halving, which keeps a caption millions of pixels wide cheap too.
        int end = x + 1, past = r.right;
        while (end < past) {
            int mid = end + (past - end) / 2;
            if (mix(from, to, plat::clamped_sub(mid, r.left), span) == c)
                end = mid + 1;
            else
                past = mid;
        }
        fill(hdc, RECT{x, r.top, end, r.bottom}, c);
        x = end;
    }
}

// The glyphs sit in a 9 x 9 cell centred in the box.
POINT glyph_origin(const RECT& box, bool pressed) {
    int d = pressed ? 1 : 0;
    return POINT{box.left + (box.right - box.left - 9) / 2 + d, box.top + (box.bottom - box.top - 9) / 2 + d};
}

void close_glyph(HDC hdc, POINT o, COLORREF c) {
    // Two diagonals, 2 pixels thick.
    for (int i = 0; i < 8; ++i) {
        fill(hdc, RECT{o.x + i, o.y + i, o.x + i + 2, o.y + i + 1}, c);
        fill(hdc, RECT{o.x + 7 - i, o.y + i, o.x + 9 - i, o.y + i + 1}, c);
    }
}

void minimize_glyph(HDC hdc, POINT o, COLORREF c) {
    fill(hdc, RECT{o.x + 1, o.y + 7, o.x + 7, o.y + 9}, c);
}

// A window outline whose top edge is 2 pixels thick, as the caption of a window is.
void window_outline(HDC hdc, const RECT& r, COLORREF c) {
    ring(hdc, r, c, c);
    fill(hdc, RECT{r.left, r.top + 1, r.right, r.top + 2}, c);
}

void maximize_glyph(HDC hdc, POINT o, COLORREF c) {
    window_outline(hdc, RECT{o.x, o.y, o.x + 9, o.y + 9}, c);
}

void restore_glyph(HDC hdc, POINT o, COLORREF c) {
    window_outline(hdc, RECT{o.x + 3, o.y, o.x + 9, o.y + 6}, c);
    fill_sys(hdc, RECT{o.x, o.y + 3, o.x + 6, o.y + 9}, COLOR_BTNFACE);
    window_outline(hdc, RECT{o.x, o.y + 3, o.x + 6, o.y + 9}, c);
}

void box_glyph(HDC hdc, CaptionBox box, POINT o, COLORREF c) {
    switch (box) {
        case CaptionBox::Close:
            return close_glyph(hdc, o, c);
        case CaptionBox::Minimize:
            return minimize_glyph(hdc, o, c);
        case CaptionBox::Maximize:
            return maximize_glyph(hdc, o, c);
        case CaptionBox::Restore:
            return restore_glyph(hdc, o, c);
        case CaptionBox::None:
            return;
    }
}

void paint_box(HDC hdc, const RECT& r, CaptionBox box, PushState state) {
    if (is_empty_rect(r)) return;
    fill_sys(hdc, r, COLOR_BTNFACE);
    bool pressed = state == PushState::Pressed;
    if (pressed)
        sunken_part_bevel(hdc, r);
    else
        raised_part_bevel(hdc, r);
    POINT o = glyph_origin(r, pressed);
    if (state != PushState::Disabled) return box_glyph(hdc, box, o, color(COLOR_BTNTEXT));
    box_glyph(hdc, box, POINT{o.x + 1, o.y + 1}, color(COLOR_BTNHIGHLIGHT));
    box_glyph(hdc, box, o, color(COLOR_GRAYTEXT));
}

bool is_minimized(const CaptionLook& look) {
    return (look.style & WS_MINIMIZE) != 0;
}

// The box (named by its normal glyph) that shows a glyph: a minimised window's minimise box
// shows the restore glyph, a maximised window's maximise box does.
CaptionBox box_showing(const CaptionLook& look, CaptionBox glyph) {
    if (glyph != CaptionBox::Restore) return glyph;
    return is_minimized(look) ? CaptionBox::Minimize : CaptionBox::Maximize;
}

// A box is pressed whichever of its two glyphs it shows.
PushState box_state(const CaptionLook& look, CaptionBox box, bool offered) {
    if (!offered) return PushState::Disabled;
    return box_showing(look, look.pressed) == box ? PushState::Pressed : PushState::Normal;
}

void paint_boxes(HDC hdc, const CaptionParts& parts, const CaptionLook& look) {
    const bool minimized = is_minimized(look);
    CaptionBox max_glyph = look.maximized && !minimized ? CaptionBox::Restore : CaptionBox::Maximize;
    CaptionBox min_glyph = minimized ? CaptionBox::Restore : CaptionBox::Minimize;
    // A minimised window can always be restored.
    bool min_offered = minimized || (look.style & WS_MINIMIZEBOX);
    paint_box(hdc, parts.close_box, CaptionBox::Close, box_state(look, CaptionBox::Close, true));
    paint_box(hdc, parts.maximize_box, max_glyph,
              box_state(look, CaptionBox::Maximize, (look.style & WS_MAXIMIZEBOX) != 0));
    paint_box(hdc, parts.minimize_box, min_glyph, box_state(look, CaptionBox::Minimize, min_offered));
}

void paint_title(HDC hdc, RECT r, const char* title, bool active) {
    if (!title || !*title || is_empty_rect(r)) return;
    HGDIOBJ old_font = SelectObject(hdc, gdi::caption_font());
    COLORREF old_color = SetTextColor(hdc, color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, title, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SetBkMode(hdc, old_mode);
    SetTextColor(hdc, old_color);
    SelectObject(hdc, old_font);
}

// The width of the frame around the client area, without a caption or a client edge.
int frame_width(DWORD style, DWORD ex_style) {
    return nonclient_insets(style, ex_style & ~static_cast<DWORD>(WS_EX_CLIENTEDGE)).left;
}

}  // namespace

void paint_frame(HDC hdc, int width, int height, DWORD style, DWORD ex_style, bool active) {
    RECT outer{0, 0, width, height};
    int frame = frame_width(style, ex_style);
    if (frame == kBorder) frame_sys(hdc, outer, COLOR_WINDOWFRAME);
    if (frame == kFrameWidth) {
        raised_part_bevel(hdc, outer);
        for (int i = 2; i < kFrameWidth; ++i)
            frame_sys(hdc, outer, COLOR_BTNFACE, i);
    }
    if (!(ex_style & WS_EX_CLIENTEDGE)) return;
    RECT insets = nonclient_insets(style, ex_style);
    paint_client_edge(hdc, RECT{insets.left - kClientEdge, insets.top - kClientEdge, width - insets.right + kClientEdge,
                                height - insets.bottom + kClientEdge});
}

void paint_caption(HDC hdc, const CaptionLook& look) {
    CaptionParts parts = caption_parts(look.window_width, look.style, look.ex_style);
    if (is_empty_rect(parts.caption)) return;
    int from = look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
    int to = look.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION;
    gradient(hdc, parts.caption, color(from), color(to));
    if (!is_empty_rect(parts.icon) && look.icon) {
        DrawIconEx(hdc, parts.icon.left, parts.icon.top, look.icon, kSmallIconSize, kSmallIconSize, 0, nullptr,
                   DI_NORMAL);
    }
    paint_title(hdc, parts.title, look.title, look.active);
    paint_boxes(hdc, parts, look);
}

}  // namespace plat::theme
