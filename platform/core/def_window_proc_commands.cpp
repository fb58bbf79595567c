// DefWindowProcA's commands: activation, closing, the system commands and the system keys.
#include "controls/menu.h"
#include "core/def_window_proc.h"
#include "core/input_router.h"
#include "core/nonclient.h"
#include "core/window_manager.h"

namespace plat::defproc {
namespace {

void send_command(Window* window, UINT command, LPARAM lParam) {
    send_message(top_level_of(window), WM_SYSCOMMAND, command, lParam);
}

// A caption drag carries its hit code (SC_MOVE | HTCAPTION); the system menu's Move carries none
// and moves by keys.
void move(Window* window, WPARAM wParam, LPARAM lParam) {
    if ((wParam & 0x000F) == 0) return nonclient::run_keyboard_move_loop(window);
    nonclient::run_move_loop(window, input::unpack_point(lParam));
}

bool shift_held() {
    return input::state().keys.is_down(VK_SHIFT);
}

// From the keyboard the shortcut menu is asked for without a point: lParam is -1.
void ask_for_shortcut_menu(Window* window) {
    send_message(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->handle), -1);
}

}  // namespace

LRESULT on_nc_activate(Window* window, WPARAM wParam) {
    window->active = wParam != 0;
    if ((window->style & WS_CAPTION) == WS_CAPTION) invalidate_nonclient(window);
    if (!wParam) menus::wake_menu_loop();  // an open menu closes when its window loses the activation
    return TRUE;
}

// An activated window gives the focus back to the child that had it, or takes it itself.
LRESULT on_activate(Window* window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        input::remember_focus(window);
        return 0;
    }
    if (HIWORD(wParam) != 0) return 0;  // minimised windows take no focus
    if (input::restore_focus(window)) return 0;
    Window* focus = input::state().focus;
    if (!focus || !input::is_within(focus, window)) SetFocus(window->handle);
    return 0;
}

LRESULT on_mouse_activate(Window* window, WPARAM wParam, LPARAM lParam) {
    if (window->is_child()) {
        LRESULT parent = send_message(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (parent) return parent;
    }
    return MA_ACTIVATE;
}

LRESULT on_close(Window* window) {
    DestroyWindow(window->handle);
    return 0;
}

LRESULT on_sys_command(Window* window, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            send_message(window, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            show_window(window, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            show_window(window, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            show_window(window, SW_RESTORE);
            return 0;
        case SC_MOVE:
            move(window, wParam, lParam);
            return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            open_system_menu(window, static_cast<UINT>(wParam), lParam);
            return 0;
        default:
            return 0;
    }
}

LRESULT on_sys_key_down(Window* window, WPARAM wParam, LPARAM lParam) {
    bool alt = (lParam & (1 << 29)) != 0;
    if (alt && wParam == VK_F4) send_command(window, SC_CLOSE, 0);
    if (alt && wParam == VK_SPACE) send_command(window, SC_KEYMENU, ' ');
    if (wParam == VK_F10 && shift_held()) ask_for_shortcut_menu(window);
    return 0;
}

// F10 and an Alt pressed and released alone go to the menu bar (none here: nothing shows);
// Shift+F10 asked for the shortcut menu instead.
LRESULT on_sys_key_up(Window* window, WPARAM wParam) {
    bool lone_alt = wParam == VK_MENU && input::state().alt_alone;
    if (wParam == VK_MENU) input::state().alt_alone = false;
    if (lone_alt || (wParam == VK_F10 && !shift_held())) send_command(window, SC_KEYMENU, 0);
    return 0;
}

// The menu key asks for the shortcut menu when it is released.
LRESULT on_key_up(Window* window, WPARAM wParam) {
    if (wParam == VK_APPS) ask_for_shortcut_menu(window);
    return 0;
}

// A right click asks for the shortcut menu of what is under the pointer (screen coordinates).
LRESULT on_right_button_up(Window* window, LPARAM lParam) {
    POINT at = client_to_screen(window, input::unpack_point(lParam));
    send_message(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->handle), input::pack_point(at));
    return 0;
}

LRESULT on_nc_right_button_up(Window* window, LPARAM lParam) {
    send_message(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->handle), lParam);
    return 0;
}

// A child leaves the shortcut menu to its parent; a window's own default menu is the system menu,
// shown where its caption was clicked.
LRESULT on_context_menu(Window* window, WPARAM wParam, LPARAM lParam) {
    if (window->is_child()) return send_message(window->parent, WM_CONTEXTMENU, wParam, lParam);
    if (lParam == -1) return 0;
    POINT at = input::unpack_point(lParam);
    const LRESULT hit = default_nc_hit_test(window, at);
    if (hit == HTCAPTION || hit == HTSYSMENU) open_system_menu_at(window, at);
    return 0;
}

}  // namespace plat::defproc
