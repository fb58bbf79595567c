// Sizes of the non-client parts, shared by the window manager (client rectangles, hit testing)
// and the painter of frames and captions, so the two always agree.
#pragma once

#include <windows.h>

namespace plat::theme {

constexpr int kFrameWidth = 4;       // left, right and bottom frame of a captioned window; also the top border
constexpr int kCaptionHeight = 26;   // caption band under the top border
constexpr int kClientEdge = 2;       // WS_EX_CLIENTEDGE
constexpr int kBorder = 1;           // WS_BORDER without a caption
constexpr int kScrollBarWidth = 17;  // SM_CXVSCROLL
constexpr int kCaptionBoxSize = 21;  // the square caption boxes
constexpr int kSmallIconSize = 16;

// The frame widths a window style asks for, as insets from the window rectangle to the client.
RECT nonclient_insets(DWORD style, DWORD ex_style);

// Where the caption's parts lie, in window coordinates (0, 0 = the window's top-left), for a
// window of the given outer width. Boxes the style does not ask for are empty rectangles.
struct CaptionParts {
    RECT caption;  // the whole band
    RECT icon;
    RECT title;
    RECT minimize_box;
    RECT maximize_box;
    RECT close_box;
};
CaptionParts caption_parts(int window_width, DWORD style, DWORD ex_style);

}  // namespace plat::theme
