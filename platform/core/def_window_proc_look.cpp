// DefWindowProcA's looks: the background, the default control colors, the cursor and the icons.
#include "core/core_internal.h"
#include "core/def_window_proc.h"
#include "core/handles.h"
#include "core/window_manager.h"
#include "gdi/icon.h"

namespace plat {

// Every image the icon has goes to the desktop, which picks the size it shows.
void show_desktop_icon(Window* window, HICON icon) {
    if (!window->surface_id || !has_backend() || !icon) return;
    std::vector<IconImage> images;
    for (gdi::IconPixels& pixels : gdi::icon_family(icon))
        images.push_back(IconImage{pixels.width, pixels.height, std::move(pixels.argb)});
    if (!images.empty()) backend().set_icons(window->surface_id, images);
}

}  // namespace plat

namespace plat::defproc {
namespace {

// A class background is a brush handle or a COLOR_* index + 1, as natively.
HBRUSH class_brush(const Window* window) {
    HBRUSH brush = window->cls ? window->cls->background : nullptr;
    if (!brush || handle_kind_of(brush) != 0) return brush;
    auto index = static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1;
    return GetSysColorBrush(index);
}

}  // namespace

// A window that draws nothing still validates, or WM_PAINT would come back forever.
LRESULT on_paint(Window* window) {
    PAINTSTRUCT paint;
    if (BeginPaint(window->handle, &paint)) EndPaint(window->handle, &paint);
    return 0;
}

// The DC of BeginPaint is clipped to the update area, so filling the client fills just that.
LRESULT on_erase_background(Window* window, WPARAM wParam) {
    HBRUSH brush = class_brush(window);
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (!brush || !hdc) return 0;
    RECT client{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT on_control_color(UINT msg, WPARAM wParam) {
    int background = (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
    HDC hdc = reinterpret_cast<HDC>(wParam);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The parent may set the cursor for its children; otherwise the client area shows the class
// cursor and the rest of the window the arrow.
LRESULT on_set_cursor(Window* window, WPARAM wParam, LPARAM lParam) {
    if (window->is_child() && send_message(window->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // Asked on behalf of a child: the child picks its own cursor.
    if (reinterpret_cast<HWND>(wParam) != window->handle) return FALSE;
    int hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        if (!window->cls || !window->cls->cursor) return FALSE;
        SetCursor(window->cls->cursor);
        return TRUE;
    }
    if (hit == HTERROR) return FALSE;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

LRESULT on_set_icon(Window* window, WPARAM wParam, LPARAM lParam) {
    HICON icon = reinterpret_cast<HICON>(lParam);
    HICON& slot = wParam == ICON_BIG ? window->big_icon : window->small_icon;
    HICON previous = slot;
    slot = icon;
    if (wParam == ICON_BIG) show_desktop_icon(window, icon);
    if ((window->style & WS_CAPTION) == WS_CAPTION) invalidate_nonclient(window);
    return reinterpret_cast<LRESULT>(previous);
}

// ICON_SMALL2 (2) asks for the small icon the window shows, which falls back to the large one.
LRESULT on_get_icon(Window* window, WPARAM wParam) {
    if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(window->big_icon);
    if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(window->small_icon);
    if (wParam == 2) return reinterpret_cast<LRESULT>(window->small_icon ? window->small_icon : window->big_icon);
    return 0;
}

}  // namespace plat::defproc
