// DefWindowProcA's answers to the messages that switch a window's modes: WM_CANCELMODE ends
// whatever the mouse was doing in it, WM_SETREDRAW stops and resumes its drawing.
#include "controls/menu.h"
#include "core/def_window_proc.h"
#include "core/window_manager.h"

namespace plat::defproc {

// A menu the window opened closes and the capture it held goes.
LRESULT on_cancel_mode(Window* window) {
    HWND hwnd = window->handle;
    menus::cancel_menu_loop(hwnd);
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
}

// As natively, the redraw flag is the visibility bit: with it cleared nothing in the window is
// painted, but it stays where it is on the screen and hears nothing of it. Setting it again draws
// nothing by itself; the program invalidates what changed. Only a window WM_SETREDRAW hid gets
// the bit back, so a hidden window never becomes visible without its surface.
LRESULT on_set_redraw(Window* window, WPARAM wParam) {
    if (!wParam) {
        if (!window->visible()) return 0;
        window->style &= ~WS_VISIBLE;
        window->redraw_off = true;
        return 0;
    }
    if (!window->redraw_off) return 0;
    window->redraw_off = false;
    window->style |= WS_VISIBLE;
    return 0;
}

}  // namespace plat::defproc
