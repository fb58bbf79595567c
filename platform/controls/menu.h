// What the window manager asks of the menus: whether a menu is open, and the window's system
// menu run as a popup.
#pragma once

#include <windows.h>

namespace plat::menus {

bool menu_loop_running();
// Makes an open menu's loop look at its state again (after a change of activation, which sends
// it nothing itself).
void wake_menu_loop();
// Closes the open menu, choosing nothing, when `owner` opened it (WM_CANCELMODE).
void cancel_menu_loop(HWND owner);

// Opens the system menu of `hwnd` at `at` (screen) with its items enabled for the window's style
// and state, and returns the command chosen, or 0. From the keyboard the first enabled item starts
// hot; `opened_time` is the time of the press that opened it by mouse.
UINT track_system_menu(HWND hwnd, POINT at, bool by_mouse, DWORD opened_time);

}  // namespace plat::menus
