// The handlers behind DefWindowProcA, one per message it answers.
#pragma once

#include <windows.h>

#include <string>

#include "core/window.h"

namespace plat::defproc {

LRESULT on_nc_create(Window* window, LPARAM lParam);
LRESULT on_set_text(Window* window, LPARAM lParam);
LRESULT on_get_text(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_get_text_length(Window* window);

LRESULT on_paint(Window* window);
LRESULT on_erase_background(Window* window, WPARAM wParam);
LRESULT on_control_color(UINT msg, WPARAM wParam);
LRESULT on_set_cursor(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_set_icon(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_get_icon(Window* window, WPARAM wParam);

LRESULT on_nc_activate(Window* window, WPARAM wParam);
LRESULT on_activate(Window* window, WPARAM wParam);
LRESULT on_mouse_activate(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_close(Window* window);
LRESULT on_sys_command(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_sys_key_down(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_sys_key_up(Window* window, WPARAM wParam);
LRESULT on_key_up(Window* window, WPARAM wParam);
LRESULT on_right_button_up(Window* window, LPARAM lParam);
LRESULT on_nc_right_button_up(Window* window, LPARAM lParam);
LRESULT on_context_menu(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT on_window_pos_changing(Window* window, LPARAM lParam);
LRESULT on_window_pos_changed(Window* window, LPARAM lParam);
LRESULT on_cancel_mode(Window* window);
LRESULT on_set_redraw(Window* window, WPARAM wParam);

// The copy WM_GETTEXT makes: at most size - 1 characters and always a terminating zero; nothing
// at all for size 0. Returns the characters copied, without the zero.
size_t copy_text_bounded(const std::string& text, char* buffer, size_t size);

}  // namespace plat::defproc
