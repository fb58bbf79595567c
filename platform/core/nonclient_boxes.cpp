// What each caption box stands for: its look, whether the style enables it, its command.
#include "core/nonclient.h"

namespace plat::nonclient {

theme::CaptionBox box_of_hit(int hit, bool maximized) {
    switch (hit) {
        case HTMINBUTTON:
            return theme::CaptionBox::Minimize;
        case HTMAXBUTTON:
            return maximized ? theme::CaptionBox::Restore : theme::CaptionBox::Maximize;
        case HTCLOSE:
            return theme::CaptionBox::Close;
        default:
            return theme::CaptionBox::None;
    }
}

bool box_enabled(int hit, DWORD style) {
    switch (hit) {
        case HTMINBUTTON:
            return (style & WS_MINIMIZEBOX) != 0;
        case HTMAXBUTTON:
            return (style & WS_MAXIMIZEBOX) != 0;
        case HTCLOSE:
            return (style & WS_SYSMENU) != 0;
        default:
            return false;
    }
}

UINT box_command(int hit, bool maximized) {
    switch (hit) {
        case HTMINBUTTON:
            return SC_MINIMIZE;
        case HTMAXBUTTON:
            return maximized ? SC_RESTORE : SC_MAXIMIZE;
        case HTCLOSE:
            return SC_CLOSE;
        default:
            return 0;
    }
}

UINT caption_double_click_command(int hit, DWORD style, bool maximized) {
    if (hit == HTSYSMENU) return SC_CLOSE;
    if (hit != HTCAPTION || !(style & WS_MAXIMIZEBOX)) return 0;
    return maximized ? SC_RESTORE : SC_MAXIMIZE;
}

}  // namespace plat::nonclient
