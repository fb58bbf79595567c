// Where windows are: rectangle arithmetic, coordinate mapping, and moving and sizing windows
// with the messages the native platform sends for it.
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "accessibility/accessible_events.h"
#include "core/core_internal.h"
#include "core/display.h"
#include "core/window_manager.h"

namespace plat {
namespace {

// Screen coordinates to those of the top-level surface `top` draws on.
RECT on_surface(const Window* top, const RECT& screen) {
    return offset_rect(screen, -top->rect.left, -top->rect.top);
}

POINT client_origin_on_screen(const Window* w) {
    RECT outer = window_rect_on_screen(w);
    return POINT{outer.left + w->client.left, outer.top + w->client.top};
}

void repaint_after_move(Window* w, const RECT& old_rect, bool moved, bool sized) {
    if (w->parent) {
        Window* parent = w->parent;
        if (w->visible()) invalidate(parent, &old_rect, true, (parent->style & WS_CLIPCHILDREN) == 0);
        invalidate(w, nullptr, true, true);
        invalidate_nonclient(w);
        return;
    }
    if (!sized) return;
    invalidate(w, nullptr, true, true);
    invalidate_nonclient(w);
}

// Only a change reaches the backend: a dialog or a list is placed several times over with the
// same rectangle while it opens. A hidden popup has pixels to fit but no backend surface.
void tell_backend(Window* w, bool moved, bool sized, UINT flags) {
    if (w->parent) return;
    if (sized) fit_surface(w);
    if (!w->surface_id || (flags & kSwpFromBackend) || !(moved || sized)) return;
    backend().move_surface(w->surface_id, device_rect_of(w));
}

void reorder(Window* w, HWND insert_after) {
    if (!w->parent) {
        if (insert_after == HWND_BOTTOM) {
            std::vector<Window*>& list = const_cast<std::vector<Window*>&>(top_level_windows());
            std::erase(list, w);
            list.push_back(w);
            return;
        }
        raise_top_level(w);
        return;
    }
    std::vector<Window*>& list = w->parent->children;
    std::erase(list, w);
    Window* after = window_from_handle(insert_after);
    auto at = list.begin();
    if (insert_after == HWND_BOTTOM) at = list.end();
    if (after && after->parent == w->parent) at = std::find(list.begin(), list.end(), after) + 1;
    list.insert(at, w);
}

// The client rectangle in the parent's client coordinates (the screen's for top-level windows).
RECT client_in_parent(const Window* w) {
    return offset_rect(w->client, w->rect.left, w->rect.top);
}

// What SetWindowPos proposes in WM_WINDOWPOSCHANGING: SWP_NOMOVE and SWP_NOSIZE where nothing
// would change, and the show and hide bits only when the visibility would.
WINDOWPOS proposed_position(const Window* w, const RECT& target, UINT flags) {
    WINDOWPOS pos{
        w->handle, nullptr, target.left, target.top, width_of(target), height_of(target), flags & ~kSwpFromBackend};
    if (target.left == w->rect.left && target.top == w->rect.top) pos.flags |= SWP_NOMOVE;
    if (width_of(target) == width_of(w->rect) && height_of(target) == height_of(w->rect)) pos.flags |= SWP_NOSIZE;
    if (w->visible()) pos.flags &= ~SWP_SHOWWINDOW;
    if (!w->visible()) pos.flags &= ~SWP_HIDEWINDOW;
    return pos;
}

// The rectangle WM_WINDOWPOSCHANGING left, keeping what its flags say does not change.
RECT rect_after(const WINDOWPOS& pos, const RECT& old) {
    RECT next{pos.x, pos.y, clamped_add(pos.x, std::max(pos.cx, 0)), clamped_add(pos.y, std::max(pos.cy, 0))};
    if (pos.flags & SWP_NOMOVE) next = rect_moved_to(next, old.left, old.top);
    if (pos.flags & SWP_NOSIZE) next = rect_sized_to(next, width_of(old), height_of(old));
    return next;
}

// A minimised window has no client area; it keeps the client origin, so minimising is no move.
void shrink_client_to_nothing(Window* w) {
    w->client = RECT{w->client.left, w->client.top, w->client.left, w->client.top};
}

// Stores the client rectangle WM_NCCALCSIZE left in `r` (in the parent's coordinates).
void store_client(Window* w, const RECT& r) {
    RECT c = offset_rect(r, -w->rect.left, -w->rect.top);
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    w->client = c;
}

// WM_NCCALCSIZE of a move or resize: the new window rectangle in, the client rectangle out, with
// the old window and client rectangles and the WINDOWPOS alongside.
void recalc_client_after_move(Window* w, const RECT& old_rect, const RECT& old_client, WINDOWPOS& pos) {
    if (w->show_state == ShowState::Minimized) {
        shrink_client_to_nothing(w);
        return;
    }
    HWND hwnd = w->handle;
    NCCALCSIZE_PARAMS params{{w->rect, old_rect, old_client}, &pos};
    send_message(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if ((w = window_from_handle(hwnd))) store_client(w, params.rgrc[0]);
}

void change_visibility(Window* w, UINT flags) {
    if (flags & SWP_SHOWWINDOW) reveal(w);
    if (flags & SWP_HIDEWINDOW) hide_quietly(w);
}

// The flags WM_WINDOWPOSCHANGED reports: what did change, the window's and the client area's.
UINT changed_flags(UINT flags, bool moved, bool sized, const RECT& old_client, const RECT& new_client) {
    flags &= ~(SWP_NOMOVE | SWP_NOSIZE | kSwpNoClientMove | kSwpNoClientSize);
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;
    if (old_client.left == new_client.left && old_client.top == new_client.top) flags |= kSwpNoClientMove;
    if (width_of(old_client) == width_of(new_client) && height_of(old_client) == height_of(new_client))
        flags |= kSwpNoClientSize;
    return flags;
}

}  // namespace

RECT client_rect_local(const Window* w) {
    return RECT{0, 0, width_of(w->client), height_of(w->client)};
}

RECT window_rect_on_screen(const Window* w) {
    if (!w->parent) return w->rect;
    POINT origin = client_origin_on_screen(w->parent);
    return offset_rect(w->rect, origin.x, origin.y);
}

RECT client_rect_on_screen(const Window* w) {
    POINT origin = client_origin_on_screen(w);
    return offset_rect(client_rect_local(w), origin.x, origin.y);
}

POINT client_to_screen(const Window* w, POINT p) {
    POINT origin = client_origin_on_screen(w);
    return POINT{p.x + origin.x, p.y + origin.y};
}

POINT screen_to_client(const Window* w, POINT p) {
    POINT origin = client_origin_on_screen(w);
    return POINT{p.x - origin.x, p.y - origin.y};
}

RECT window_rect_on_surface(const Window* w) {
    const Window* top = top_level_of(const_cast<Window*>(w));
    return on_surface(top, window_rect_on_screen(w));
}

RECT visible_client_on_surface(const Window* w) {
    const Window* top = top_level_of(const_cast<Window*>(w));
    RECT visible = on_surface(top, client_rect_on_screen(w));
    for (const Window* p = w->parent; p; p = p->parent) {
        visible = intersect_rects(visible, on_surface(top, client_rect_on_screen(p)));
    }
    RECT surface{0, 0, width_of(top->rect), height_of(top->rect)};
    return intersect_rects(visible, surface);
}

void recalc_client(Window* w) {
    if (w->show_state == ShowState::Minimized) {
        shrink_client_to_nothing(w);
        return;
    }
    HWND hwnd = w->handle;
    RECT r = w->rect;
    send_message(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if ((w = window_from_handle(hwnd))) store_client(w, r);
}

void send_size(Window* w) {
    WPARAM type = SIZE_RESTORED;
    if (w->show_state == ShowState::Maximized) type = SIZE_MAXIMIZED;
    if (w->show_state == ShowState::Minimized) type = SIZE_MINIMIZED;
    LPARAM size = type == SIZE_MINIMIZED ? 0 : MAKELPARAM(width_of(w->client), height_of(w->client));
    send_message(w, WM_SIZE, type, size);
}

void send_move(Window* w) {
    int x = w->rect.left + w->client.left;
    int y = w->rect.top + w->client.top;
    send_message(w, WM_MOVE, 0, MAKELPARAM(static_cast<short>(x), static_cast<short>(y)));
}

// Nothing of a top-level window beyond this many pixels on a side can reach the screen, and a
// backing store for a window of millions of pixels a side cannot be allocated; its surface keeps
// the window's first pixels only.
SIZE surface_extent(const Window* w, const DeviceScale& scale) {
    int screen_side = std::max(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int limit = std::max(4096, 2 * screen_side);
    return scale.to_device(SIZE{std::clamp(width_of(w->rect), 1, limit), std::clamp(height_of(w->rect), 1, limit)});
}

void fit_surface(Window* w, bool keep_pixels) {
    if (!w->surface) return;
    Surface& s = *w->surface;
    SIZE extent = surface_extent(w, s.scale);
    int cx = extent.cx;
    int cy = extent.cy;
    if (s.width == cx && s.height == cy && keep_pixels) return;
    PixelVector pixels;
    try {
        pixels.resize(static_cast<size_t>(cx) * cy);  // black: pixel memory comes zeroed
    } catch (const std::bad_alloc&) {
        // The window keeps its old pixels: only part of it shows until memory is found.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "%s: not enough memory for a window of %d x %d pixels; it shows in part\n",
                         program_invocation_short_name, cx, cy);
        told = true;
        return;
    }
    int copy_w = keep_pixels ? std::min(cx, s.width) : 0;
    if (copy_w > 0) s.prepare(RECT{0, 0, copy_w, std::min(cy, s.height)});
    for (int y = 0; y < std::min(cy, keep_pixels ? s.height : 0); ++y) {
        std::copy_n(s.row(y), copy_w, pixels.data() + static_cast<size_t>(y) * cx);
    }
    s.pixels = std::move(pixels);
    s.fills_unwritten = has_backend() && backend().fills_solid_areas();
    s.width = cx;
    s.height = cy;
    s.dirty.clear();
    s.solid.clear();
    s.dirty.add(s.bounds());
}

void apply_window_rect(Window* w, const RECT& target, UINT flags) {
    HWND hwnd = w->handle;
    WINDOWPOS pos = proposed_position(w, target, flags);
    send_message(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = window_from_handle(hwnd))) return;
    RECT old = w->rect;
    RECT old_client = client_in_parent(w);
    RECT next = rect_after(pos, old);
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = width_of(next) != width_of(old) || height_of(next) != height_of(old);
    w->rect = next;
    if (moved || sized || (flags & SWP_FRAMECHANGED)) recalc_client_after_move(w, old, old_client, pos);
    if (!(w = window_from_handle(hwnd))) return;
    tell_backend(w, moved, sized, flags);
    if (!(flags & SWP_NOREDRAW) && (moved || sized || (flags & SWP_FRAMECHANGED)))
        repaint_after_move(w, old, moved, sized);
    change_visibility(w, pos.flags);
    pos.flags = changed_flags(pos.flags, moved, sized, old_client, client_in_parent(w));
    send_message(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (moved || sized) accessible_bounds_changed(hwnd);
}

void move_top_level(Window* w, POINT top_left) {
    if (!w || w->parent) return;
    apply_window_rect(w, rect_moved_to(w->rect, top_left.x, top_left.y), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the window's record to where the desktop put it, without moving the surface again.
void note_backend_move(Window* w, POINT top_left) {
    apply_window_rect(w, rect_moved_to(w->rect, top_left.x, top_left.y),
                      SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromBackend);
}

void note_backend_resize(Window* w, SIZE size) {
    RECT target = rect_sized_to(w->rect, std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
    apply_window_rect(w, target, SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromBackend);
}

Window* top_level_at(POINT screen_point) {
    for (Window* w : top_level_windows()) {
        if (is_showing(w) && rect_contains(w->rect, screen_point)) return w;
    }
    return nullptr;
}

Window* deepest_window_at(Window* window, POINT screen_point, const std::function<bool(Window*)>& skip) {
    if (!window) return nullptr;
    if (!rect_contains(client_rect_on_screen(window), screen_point)) return window;
    for (Window* child : window->children) {
        if (!child->visible() || !rect_contains(window_rect_on_screen(child), screen_point)) continue;
        if (skip && skip(child)) continue;
        return deepest_window_at(child, screen_point, skip);
    }
    return window;
}

}  // namespace plat

using namespace plat;

namespace {

// The shape of the rectangle and point queries: FALSE for a bad window or a null `out`, else
// `*out = compute(window, *out)`.
template <class T>
BOOL answer_for_window(HWND hwnd, T* out, T (*compute)(const Window*, T)) {
    Window* w = window_or_fail(hwnd);
    if (!w || !out) return FALSE;
    *out = compute(w, *out);
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    return answer_for_window<RECT>(hwnd, rect, [](const Window* w, RECT) { return client_rect_local(w); });
}

extern "C" BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    return answer_for_window<RECT>(hwnd, rect, [](const Window* w, RECT) { return window_rect_on_screen(w); });
}

extern "C" BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    return answer_for_window(hwnd, point, client_to_screen);
}

extern "C" BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    return answer_for_window(hwnd, point, screen_to_client);
}

extern "C" int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    Window* source = from ? window_from_handle(from) : nullptr;
    Window* dest = to ? window_from_handle(to) : nullptr;
    if ((from && !source) || (to && !dest)) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    POINT a = source ? client_to_screen(source, POINT{0, 0}) : POINT{0, 0};
    POINT b = dest ? client_to_screen(dest, POINT{0, 0}) : POINT{0, 0};
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(0);
    return MAKELONG(static_cast<short>(dx), static_cast<short>(dy));
}

extern "C" BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

extern "C" BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = window_from_handle(hwnd);
    if (!w || w == desktop_window()) {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    RECT target = w->rect;
    if (!(flags & SWP_NOMOVE)) target = rect_moved_to(target, x, y);
    if (!(flags & SWP_NOSIZE)) target = rect_sized_to(target, std::max(cx, 0), std::max(cy, 0));
    if (!(flags & SWP_NOZORDER)) reorder(w, insertAfter);
    bool was_visible = w->visible();
    apply_window_rect(w, target, flags & ~kSwpFromBackend);
    if (!(w = window_from_handle(hwnd))) return TRUE;
    if (was_visible && !w->visible()) window_hidden(w);
    if ((w = window_from_handle(hwnd)) && !w->parent && w->visible() && !w->active && !(flags & SWP_NOACTIVATE)) {
        activate_window(w, WA_ACTIVE);
    }
    return TRUE;
}

extern "C" HWND WINAPI WindowFromPoint(POINT point) {
    Window* top = top_level_at(point);
    if (!top) return GetDesktopWindow();
    Window* hit = deepest_window_at(top, point, [](Window* w) { return !w->enabled(); });
    return hit->handle;
}
