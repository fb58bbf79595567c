// The non-client area: what a point in the frame or caption is, which caption box does what,
// and the mouse loops that press a box or drag the window by its caption.
#pragma once

#include <windows.h>

#include "core/window.h"
#include "theme/metrics.h"
#include "theme/theme.h"

namespace plat::nonclient {

// The hit code of a point given in window coordinates (0, 0 = the window's top-left), for a
// window of `size` whose client rectangle is `client` (window coordinates too).
int hit_test_parts(const theme::CaptionParts& parts, const RECT& client, SIZE size, POINT point);

// Caption boxes by hit code: the glyph each shows in the window's show state.
theme::CaptionBox box_of_hit(int hit, ShowState state);
// A box the style does not ask for is drawn greyed and does nothing.
bool box_enabled(int hit, DWORD style, ShowState state);
// The command a box sends when clicked, 0 for none.
UINT box_command(int hit, ShowState state);
// The command a double click on the caption sends, 0 for none.
UINT caption_double_click_command(int hit, DWORD style, ShowState state);

// The box drawn pressed on `window` now.
theme::CaptionBox pressed_box(const Window* window);
// Changes the pressed box and repaints the caption when it changed.
void set_pressed_box(Window* window, theme::CaptionBox box);

// Mouse handlers of DefWindowProcA.
LRESULT on_nc_left_button_down(Window* window, int hit, POINT screen);
LRESULT on_nc_left_button_double_click(Window* window, int hit, POINT screen);
// SC_MOVE: follows the pointer until the button is released.
void run_move_loop(Window* window, POINT start_screen);
// SC_MOVE chosen from the system menu: arrows, Enter and Escape, the pointer following.
void run_keyboard_move_loop(Window* window);

}  // namespace plat::nonclient

namespace plat {

// Opens the window's system menu (Alt+Space, a click on the caption icon, F10 and a lone Alt
// without a menu bar, which show nothing) and sends the command chosen.
void open_system_menu(Window* window, UINT command, LPARAM lParam);
// Opens the system menu with its top-left at `screen` (a right click on the caption).
void open_system_menu_at(Window* window, POINT screen);

}  // namespace plat
