// The look of the platform: the palette, edges and bevels, focus rectangles, arrows, caption and
// frames. Controls and the window manager draw their parts only through these functions, so no
// control hard-codes a 3D edge or a color.
#pragma once

#include <windows.h>

#include "theme/metrics.h"

namespace plat::theme {

// The system colors (COLOR_* indices); GetSysColor and GetSysColorBrush answer from this table.
COLORREF system_color(int index);

// The state of anything button-like: push buttons, scroll arrows, the combo box's drop button,
// caption boxes.
enum class PushState { Normal, Hot, Pressed, Disabled };

enum class Arrow { Up, Down, Left, Right };

enum class CaptionBox { None, Minimize, Maximize, Restore, Close };

// With WS_MINIMIZE in the style the caption is a minimised window's: its minimise box shows the
// restore glyph.
struct CaptionLook {
    int window_width = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    const char* title = "";  // Windows-1252
    HICON icon = nullptr;    // drawn at the small icon size; null draws no icon
    bool active = true;
    bool maximized = false;  // the maximise box shows the restore glyph
    CaptionBox pressed = CaptionBox::None;
};

// Frames and captions are painted on a window DC (origin at the window's top-left).
// paint_frame paints the border or frame the style asks for and, with WS_EX_CLIENTEDGE, the
// client edge inside it; paint_caption paints the caption band and everything on it.
void paint_frame(HDC hdc, int width, int height, DWORD style, DWORD ex_style, bool active);
void paint_caption(HDC hdc, const CaptionLook& look);
// The 2-pixel sunken edge of WS_EX_CLIENTEDGE, drawn inside `rect`.
void paint_client_edge(HDC hdc, const RECT& rect);

// A push button's face and bevel; returns the rectangle left for its content.
RECT paint_button_face(HDC hdc, const RECT& rect, PushState state, bool is_default);
void paint_focus_rect(HDC hdc, const RECT& rect);
void paint_arrow_button(HDC hdc, const RECT& rect, Arrow arrow, PushState state);
void paint_scroll_track(HDC hdc, const RECT& rect, bool pressed);
void paint_scroll_thumb(HDC hdc, const RECT& rect);

}  // namespace plat::theme
