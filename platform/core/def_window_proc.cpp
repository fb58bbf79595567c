// DefWindowProcA: what a window does with a message its procedure leaves alone.
#include "core/def_window_proc.h"

#include "accessibility/accessible_events.h"
#include "core/input_state.h"
#include "core/nonclient.h"
#include "core/window_manager.h"

namespace plat {
namespace {

// The frame: its size, hit codes, painting, activation look and the clicks on it.
LRESULT frame_message(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            return defproc::on_nc_create(w, lParam);
        case WM_NCCALCSIZE:
            return default_nc_calc_size(w, wParam, lParam);
        case WM_NCHITTEST:
            return default_nc_hit_test(w, input::unpack_point(lParam));
        case WM_NCPAINT:
            paint_nonclient(w);
            return 0;
        case WM_NCACTIVATE:
            return defproc::on_nc_activate(w, wParam);
        case WM_NCLBUTTONDOWN:
            return nonclient::on_nc_left_button_down(w, static_cast<int>(wParam), input::unpack_point(lParam));
        case WM_NCLBUTTONDBLCLK:
            return nonclient::on_nc_left_button_double_click(w, static_cast<int>(wParam), input::unpack_point(lParam));
        case WM_NCRBUTTONUP:
            return defproc::on_nc_right_button_up(w, lParam);
        default:
            return 0;  // WM_SYSCHAR, WM_GETMINMAXINFO, WM_SHOWWINDOW, WM_GETDLGCODE and the rest
    }
}

// Input, activation and the system commands it leads to.
LRESULT input_message(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETCURSOR:
            return defproc::on_set_cursor(w, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return defproc::on_mouse_activate(w, wParam, lParam);
        case WM_ACTIVATE:
            return defproc::on_activate(w, wParam);
        case WM_CLOSE:
            return defproc::on_close(w);
        case WM_QUERYENDSESSION:
            return TRUE;  // the session may end
        case WM_SYSCOMMAND:
            return defproc::on_sys_command(w, wParam, lParam);
        case WM_SYSKEYDOWN:
            return defproc::on_sys_key_down(w, wParam, lParam);
        case WM_SYSKEYUP:
            return defproc::on_sys_key_up(w, wParam);
        case WM_KEYUP:
            return defproc::on_key_up(w, wParam);
        case WM_RBUTTONUP:
            return defproc::on_right_button_up(w, lParam);
        case WM_CONTEXTMENU:
            return defproc::on_context_menu(w, wParam, lParam);
        case WM_CANCELMODE:
            return defproc::on_cancel_mode(w);
        default:
            return frame_message(w, msg, wParam, lParam);
    }
}

// Assistive technologies hear of every change of a window's text.
LRESULT set_text_and_tell(Window* w, LPARAM lParam) {
    HWND handle = w->handle;
    const LRESULT set = defproc::on_set_text(w, lParam);
    accessible_text_changed(handle);
    return set;
}

// The client area, the text, the icons and the window's place.
LRESULT dispatch(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return defproc::on_paint(w);
        case WM_SETTEXT:
            return set_text_and_tell(w, lParam);
        case WM_GETTEXT:
            return defproc::on_get_text(w, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return defproc::on_get_text_length(w);
        case WM_ERASEBKGND:
            return defproc::on_erase_background(w, wParam);
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return defproc::on_control_color(msg, wParam);
        case WM_SETICON:
            return defproc::on_set_icon(w, wParam, lParam);
        case WM_GETICON:
            return defproc::on_get_icon(w, wParam);
        case WM_WINDOWPOSCHANGING:
            return defproc::on_window_pos_changing(w, lParam);
        case WM_WINDOWPOSCHANGED:
            return defproc::on_window_pos_changed(w, lParam);
        case WM_SETREDRAW:
            return defproc::on_set_redraw(w, wParam);
        default:
            return input_message(w, msg, wParam, lParam);
    }
}

}  // namespace
}  // namespace plat

extern "C" LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    plat::Window* window = plat::window_or_fail(hwnd);
    if (!window) return 0;
    return plat::dispatch(window, msg, wParam, lParam);
}
