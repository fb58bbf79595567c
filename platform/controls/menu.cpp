// Menu objects: CreatePopupMenu, DestroyMenu, AppendMenuA, EnableMenuItem, GetMenuItemCount and
// TrackPopupMenu. Every entry point finds its menu through the handle table first and fails with
// the native value when the handle names no menu.
#include <windows.h>

#include <memory>

#include "controls/menu_model.h"
#include "controls/menu_track.h"
#include "core/handles.h"
#include "core/window_manager.h"

namespace plat::menus {
namespace {

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;
constexpr UINT kKeptFlags = MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_DEFAULT;

HandleTable<Menu>& menus() {
    static HandleTable<Menu> table(HandleKind::Menu);
    return table;
}

MenuItem* item_by(Menu& menu, UINT which, UINT flags) {
    if (flags & MF_BYPOSITION) return which < menu.items.size() ? &menu.items[which] : nullptr;
    for (MenuItem& item : menu.items) {
        if (!is_separator(item) && item.id == which) return &item;
    }
    return nullptr;
}

}  // namespace

Menu* find_menu(HMENU menu) {
    return menus().get(menu);
}

}  // namespace plat::menus

namespace plat {
size_t live_menu_count() {
    return menus::menus().live_count();
}
}  // namespace plat

using namespace plat::menus;

extern "C" HMENU WINAPI CreatePopupMenu(void) {
    return static_cast<HMENU>(menus().add(std::make_unique<Menu>()));
}

extern "C" BOOL WINAPI DestroyMenu(HMENU menu) {
    return menus().remove(menu) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    Menu* object = find_menu(menu);
    if (!object) return FALSE;
    MenuItem item;
    item.flags = flags & kKeptFlags;
    item.id = (flags & MF_SEPARATOR) ? 0 : idNewItem;
    if (!(flags & MF_SEPARATOR) && newItem) item.text = newItem;
    // One default item per menu, as natively.
    if (item.flags & MF_DEFAULT) {
        for (MenuItem& other : object->items)
            other.flags &= ~static_cast<UINT>(MF_DEFAULT);
    }
    object->items.push_back(std::move(item));
    return TRUE;
}

// Returns the item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1.
extern "C" BOOL WINAPI EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable) {
    Menu* object = find_menu(menu);
    if (!object) return -1;
    MenuItem* item = item_by(*object, idEnableItem, enable);
    if (!item) return -1;
    UINT previous = item->flags & kStateFlags;
    item->flags = (item->flags & ~kStateFlags) | (enable & kStateFlags);
    return static_cast<BOOL>(previous);
}

extern "C" int WINAPI GetMenuItemCount(HMENU menu) {
    Menu* object = find_menu(menu);
    return object ? static_cast<int>(object->items.size()) : -1;
}

// With TPM_RETURNCMD the chosen id comes back (0 when cancelled); otherwise the choice goes to
// the owner as WM_COMMAND and the call reports success.
extern "C" BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rect) {
    (void)reserved;
    (void)rect;
    if (!find_menu(menu) || menu_loop_running()) return FALSE;
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TrackRequest request;
    request.menu = menu;
    request.owner = hwnd;
    request.at = POINT{x, y};
    request.flags = flags;
    UINT chosen = track_menu(request);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && IsWindow(hwnd)) SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
