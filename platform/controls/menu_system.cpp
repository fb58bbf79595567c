// The system menu: each window gets its own copy the first time it is asked for, which lives
// until the window is destroyed or the copy is reverted. Its standard items are enabled for the
// window's style and state each time it opens.
#include <windows.h>

#include <map>

#include "controls/menu.h"
#include "controls/menu_track.h"
#include "core/window_manager.h"

namespace plat::menus {
namespace {

std::map<HWND, HMENU> g_system_menus;  // each window's own copy

HMENU make_system_menu() {
    HMENU menu = CreatePopupMenu();
    Menu* object = find_menu(menu);
    if (object) object->items = default_system_menu_items();
    return menu;
}

HMENU own_system_menu(HWND hwnd) {
    auto found = g_system_menus.find(hwnd);
    if (found != g_system_menus.end() && find_menu(found->second)) return found->second;
    HMENU menu = make_system_menu();
    if (menu) g_system_menus[hwnd] = menu;
    return menu;
}

ShowState state_of(HWND hwnd) {
    if (IsIconic(hwnd)) return ShowState::Minimized;
    return IsZoomed(hwnd) ? ShowState::Maximized : ShowState::Normal;
}

void enable_for_window(HMENU menu, HWND hwnd) {
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    ShowState state = state_of(hwnd);
    for (const MenuItem& item : default_system_menu_items()) {
        if (is_separator(item)) continue;
        EnableMenuItem(menu, static_cast<UINT>(item.id), MF_BYCOMMAND | system_item_state(item.id, style, state));
    }
}

}  // namespace

UINT track_system_menu(HWND hwnd, POINT at, bool by_mouse, DWORD opened_time) {
    HMENU menu = own_system_menu(hwnd);
    if (!menu || menu_loop_running()) return 0;
    enable_for_window(menu, hwnd);
    TrackRequest request;
    request.menu = menu;
    request.owner = hwnd;
    request.at = at;
    request.system = true;
    request.first_hot = !by_mouse;
    request.by_mouse = by_mouse;
    request.opened_time = opened_time;
    return track_menu(request);
}

}  // namespace plat::menus

namespace plat {

void forget_system_menu(HWND hwnd) {
    auto found = menus::g_system_menus.find(hwnd);
    if (found == menus::g_system_menus.end()) return;
    DestroyMenu(found->second);
    menus::g_system_menus.erase(found);
}

}  // namespace plat

// Reverting throws the window's copy away; the next call makes a fresh one.
extern "C" HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!plat::window_or_fail(hwnd)) return nullptr;
    if (revert) {
        plat::forget_system_menu(hwnd);
        return nullptr;
    }
    return plat::menus::own_system_menu(hwnd);
}
