// The system menu's hook: Alt+Space and a press on the caption icon open the window's system
// menu under the icon, and the command chosen goes to the window as WM_SYSCOMMAND. F10 and a
// lone Alt would go to a menu bar; without one they show nothing.
#include "controls/menu.h"
#include "core/nonclient.h"
#include "core/window_manager.h"

namespace plat {
namespace {

// The menu's top-left: the caption's bottom-left corner, on the screen.
POINT system_menu_point(const Window* window) {
    theme::CaptionParts parts =
        theme::caption_parts(window->rect.right - window->rect.left, window->style, window->ex_style);
    return POINT{window->rect.left + parts.caption.left, window->rect.top + parts.caption.bottom};
}

// Runs the menu of the top-level window `top` and sends the command chosen.
void track_and_send(Window* top, POINT at, bool by_mouse) {
    if (!(top->style & WS_SYSMENU) || menus::menu_loop_running()) return;
    HWND hwnd = top->handle;
    DWORD opened_time = static_cast<DWORD>(GetMessageTime());
    UINT chosen = menus::track_system_menu(hwnd, at, by_mouse, opened_time);
    if (Window* still = window_from_handle(hwnd); still && chosen) send_message(still, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace

void open_system_menu(Window* window, UINT command, LPARAM lParam) {
    bool by_mouse = (command & 0xFFF0) == SC_MOUSEMENU;
    if (!by_mouse && lParam != ' ') return;
    Window* top = top_level_of(window);
    track_and_send(top, system_menu_point(top), by_mouse);
}

void open_system_menu_at(Window* window, POINT screen) {
    track_and_send(top_level_of(window), screen, true);
}

}  // namespace plat
