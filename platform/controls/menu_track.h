// The open popup menu: what the tracking loop and the popup window's procedure share, and the
// loop itself. One menu is open at a time, as natively.
//
// Events and outcomes while a menu is open:
//   pointer moves over an item       -> that item is hot (none over a separator or outside)
//   button goes down inside          -> the item under it is hot
//   button comes up on an item       -> an enabled item is chosen; others change nothing
//   button goes down outside         -> cancelled (a second press on the caption icon of a
//                                       system menu opened by the mouse closes the window)
//   Up / Down, Home / End            -> the previous / next / first / last enabled item is hot
//   Enter                            -> the hot item is chosen (cancelled when none is hot)
//   access key                       -> its item is chosen when enabled
//   Escape, Alt, F10                 -> cancelled
//   owner destroyed or deactivated, capture lost, WM_QUIT -> cancelled (WM_QUIT is put back)
#pragma once

#include <windows.h>

#include <vector>

#include "controls/menu.h"
#include "controls/menu_geometry.h"
#include "controls/menu_model.h"

namespace plat::menus {

struct TrackRequest {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    POINT at{0, 0};          // TrackPopupMenu's point, screen coordinates
    UINT flags = 0;          // TPM_*
    bool system = false;     // the window's system menu: WM_SYSCOMMAND instead of WM_COMMAND
    bool first_hot = false;  // opened from the keyboard: the first enabled item starts hot
    bool by_mouse = false;   // opened by a press on the caption icon
    DWORD opened_time = 0;   // that press's message time
};

struct MenuTracker {
    TrackRequest request;
    HWND popup = nullptr;
    MenuLayout layout;
    int hot = -1;
    bool ended = false;
    UINT chosen = 0;
};

// Runs the menu until an item is chosen or the menu is cancelled; returns the chosen id or 0.
UINT track_menu(const TrackRequest& request);

// The items of the tracked menu (empty when it is gone).
const std::vector<MenuItem>& tracked_items(const MenuTracker& tracker);
// Makes `index` the hot item (-1 for none), repainting what changed and telling the owner.
void set_hot(MenuTracker& tracker, int index);
// Ends the menu with the item's id when the item can be chosen.
void choose(MenuTracker& tracker, int index);
void choose_command(MenuTracker& tracker, UINT id);
void cancel(MenuTracker& tracker);
// A key the loop took from the queue while the menu is open.
void menu_key(MenuTracker& tracker, UINT vk);

// The popup window (menu_window.cpp): made hidden for the tracker, at `rect` on the screen.
HWND create_menu_window(MenuTracker& tracker, const RECT& rect);
// Paints the whole popup (menu_paint.cpp).
void paint_menu(HDC hdc, const MenuTracker& tracker);
// The fonts items are measured and drawn in (menu_paint.cpp): the default item is bold.
HFONT make_item_font(bool bold);
void release_item_font(HFONT font);

}  // namespace plat::menus
