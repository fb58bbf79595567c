// What each caption box stands for: its look, whether the style enables it, its command. A
// minimised window's minimise box is its restore box.
#include "core/nonclient.h"

namespace plat::nonclient {

theme::CaptionBox box_of_hit(int hit, ShowState state) {
    switch (hit) {
        case HTMINBUTTON:
            return state == ShowState::Minimized ? theme::CaptionBox::Restore : theme::CaptionBox::Minimize;
        case HTMAXBUTTON:
            return state == ShowState::Maximized ? theme::CaptionBox::Restore : theme::CaptionBox::Maximize;
        case HTCLOSE:
            return theme::CaptionBox::Close;
        default:
            return theme::CaptionBox::None;
    }
}

bool box_enabled(int hit, DWORD style, ShowState state) {
    switch (hit) {
        case HTMINBUTTON:
            return state == ShowState::Minimized || (style & WS_MINIMIZEBOX) != 0;
        case HTMAXBUTTON:
            return (style & WS_MAXIMIZEBOX) != 0;
        case HTCLOSE:
            return (style & WS_SYSMENU) != 0;
        default:
            return false;
    }
}

UINT box_command(int hit, ShowState state) {
    switch (box_of_hit(hit, state)) {
        case theme::CaptionBox::Minimize:
            return SC_MINIMIZE;
        case theme::CaptionBox::Maximize:
            return SC_MAXIMIZE;
        case theme::CaptionBox::Restore:
            return SC_RESTORE;
        case theme::CaptionBox::Close:
            return SC_CLOSE;
        case theme::CaptionBox::None:
            return 0;
    }
    return 0;
}

// A double click on a minimised window's caption restores it, as on the native desktop.
UINT caption_double_click_command(int hit, DWORD style, ShowState state) {
    if (hit == HTSYSMENU) return SC_CLOSE;
    if (hit != HTCAPTION) return 0;
    if (state == ShowState::Minimized) return SC_RESTORE;
    if (!(style & WS_MAXIMIZEBOX)) return 0;
    return state == ShowState::Maximized ? SC_RESTORE : SC_MAXIMIZE;
}

}  // namespace plat::nonclient
