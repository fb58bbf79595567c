// The window tree: the handle table, creation with its message sequence, destruction, and the
// public queries that walk parents, children and owners.
#include <errno.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/core_internal.h"
#include "core/display.h"
#include "core/handles.h"
#include "core/text_encoding.h"
#include "core/window_manager.h"
#include "theme/metrics.h"

namespace plat {
namespace {

// Every live window, the desktop included. Never destroyed: windows still open when the process
// ends keep what their procedures allocated reachable, and no window procedure runs during
// static destruction.
HandleTable<Window>& g_windows = *new HandleTable<Window>(HandleKind::Window);
std::vector<Window*> g_top_levels;  // top-level windows, topmost first
Window* g_desktop = nullptr;        // the screen as a window; made on first use
int g_cascade = 0;                  // where the next default-placed window goes

bool in_popup_layer(const Window* w) {
    return (w->style & WS_POPUP) && ((w->ex_style & WS_EX_TOOLWINDOW) || (w->style & WS_CAPTION) != WS_CAPTION);
}

LRESULT CALLBACK desktop_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return msg == WM_NCCREATE ? TRUE : 0;
}

void make_desktop() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = desktop_proc;
    wc.lpszClassName = "#32769";
    register_system_class(wc);
    auto w = std::make_unique<Window>();
    w->cls = find_class("#32769", nullptr);
    w->proc = desktop_proc;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    SIZE s = logical_screen_size();
    w->rect = RECT{0, 0, s.cx, s.cy};
    w->client = w->rect;
    Window* raw = w.get();
    // The desktop is the first window made, so the table has room and keeps the record.
    HWND handle = static_cast<HWND>(g_windows.add(std::move(w)));
    assert(handle);
    raw->handle = handle;
    g_desktop = raw;
}

void unlink(Window* w) {
    if (w->parent) {
        std::erase(w->parent->children, w);
    } else {
        std::erase(g_top_levels, w);
    }
}

RECT default_top_level_rect(int x, int y, int cx, int cy) {
    RECT work = logical_work_area();
    if (x == CW_USEDEFAULT) {
        int step = (g_cascade++ % 8) * 26;
        x = work.left + step;
        y = work.top + step;
    }
    if (cx == CW_USEDEFAULT) {
        cx = width_of(work) * 3 / 4;
        cy = height_of(work) * 3 / 4;
    }
    return RECT{x, y, x + cx, y + cy};
}

RECT initial_rect(DWORD style, int x, int y, int cx, int cy) {
    bool overlapped = (style & (WS_CHILD | WS_POPUP)) == 0;
    if (overlapped) return default_top_level_rect(x, y, cx, cy);
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
    return RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

DWORD initial_style(DWORD style) {
    style &= ~WS_VISIBLE;
    // Overlapped windows always have a caption and clip their siblings.
    if ((style & (WS_CHILD | WS_POPUP)) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    return style;
}

// An owned window that is not a popup is a dialog to the desktop: above its owner, no taskbar entry.
SurfaceKind surface_kind_for(const Window* w) {
    if (!in_popup_layer(w)) return w->owner ? SurfaceKind::Dialog : SurfaceKind::Normal;
    return w->cls && w->cls->name == "ComboLBox" ? SurfaceKind::DropDown : SurfaceKind::Popup;
}

int g_top_levels_made = 0;   // top-level windows that got their surface
int g_surfaces_refused = 0;  // and those that could not, for want of memory

// A window whose pixels cannot be allocated is not made: CreateWindowExA fails with
// ERROR_NOT_ENOUGH_MEMORY, and the user hears why on stderr.
void refuse_for_want_of_memory(Window* w, SIZE extent) {
    std::fprintf(stderr, "%s: not enough memory for a window of %ld x %ld pixels\n", program_invocation_short_name,
                 static_cast<long>(extent.cx), static_cast<long>(extent.cy));
    w->surface.reset();
    ++g_surfaces_refused;
}

bool make_pixels_for(Window* w) {
    w->surface = std::make_unique<Surface>();
    w->surface->scale = display_scale();
    SIZE extent = surface_extent(w, w->surface->scale);
    if (!w->surface->resize(extent.cx, extent.cy)) {
        refuse_for_want_of_memory(w, extent);
        return false;
    }
    ++g_top_levels_made;
    return true;
}

void make_backend_surface(Window* w) {
    SurfaceRequest request;
    request.rect = device_rect_of(w);
    request.title = utf8_from_cp1252(w->text);
    request.kind = surface_kind_for(w);
    request.owner = w->owner ? w->owner->surface_id : 0;
    if (!IsRectEmpty(&w->popup_anchor)) request.anchor = w->surface->scale.to_device(w->popup_anchor);
    request.sizable = (w->style & WS_THICKFRAME) != 0;
    request.maximizable = (w->style & WS_MAXIMIZEBOX) != 0;
    request.minimizable = (w->style & WS_MINIMIZEBOX) != 0;
    w->surface_id = backend().create_surface(request);
    // A desktop that gives each screen its own scale may place the window on another one.
    DeviceScale own = surface_scale_for(w);
    if (!(own == w->surface->scale)) apply_scale_change(w->surface_id);
    // A dialog shows its program's icon on the desktop, as its owner does.
    if (request.kind == SurfaceKind::Dialog && w->owner && w->owner->big_icon) show_desktop_icon(w, w->owner->big_icon);
}

// A popup (a dropped list, a menu) is on the desktop only while it is shown: a dialog makes one
// list per combo box, and most are never dropped. Its pixels stay with the window.
// The desktop's side of the window (its properties, its icon) may run out of memory as well:
// the window is then not made either, and nothing of it stays on the desktop.
bool create_surface_for(Window* w) {
    if (!make_pixels_for(w)) return false;
    if (in_popup_layer(w)) return true;
    try {
        make_backend_surface(w);
    } catch (const std::bad_alloc&) {
        if (w->surface_id) backend().destroy_surface(w->surface_id);
        w->surface_id = 0;
        --g_top_levels_made;
        refuse_for_want_of_memory(w, SIZE{w->surface->width, w->surface->height});
        return false;
    }
    return true;
}

Window* new_window(WindowClass* cls, const CREATESTRUCTA& cs, Window* parent, Window* owner) {
    auto record = std::make_unique<Window>();
    Window* w = record.get();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = initial_style(static_cast<DWORD>(cs.style));
    w->ex_style = cs.dwExStyle;
    w->instance = cs.hInstance;
    w->parent = parent;
    w->owner = owner;
    w->text = cs.lpszName ? cs.lpszName : "";
    w->extra.assign(static_cast<size_t>(cls->window_extra), 0);
    if (w->style & WS_CHILD) w->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
    w->rect = initial_rect(static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy);
    w->restore_rect = w->rect;
    // A full table destroys the record, so w is only touched once the table holds it.
    HWND handle = static_cast<HWND>(g_windows.add(std::move(record)));
    if (!handle) return nullptr;
    w->handle = handle;
    if (parent) {
        parent->children.push_back(w);
    } else {
        g_top_levels.insert(g_top_levels.begin(), w);
        if (!create_surface_for(w)) {
            unlink(w);
            g_windows.remove(handle);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    return w;
}

// Frees a window whose WM_NCDESTROY has been sent.
void release(Window* w) {
    release_dcs_of(w->handle);
    forget_system_menu(w->handle);
    unlink(w);
    if (w->surface_id) backend().destroy_surface(w->surface_id);
    for (Window* top : g_top_levels) {
        if (top->owner == w) top->owner = nullptr;
    }
    g_windows.remove(w->handle);
}

void send_destroy(HWND hwnd) {  // parents before children
    Window* w = window_from_handle(hwnd);
    if (!w) return;
    send_message(w, WM_DESTROY, 0, 0);
    w = window_from_handle(hwnd);
    if (!w) return;
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND c : children) {
        Window* child = window_from_handle(c);
        if (!child || child->destroying) continue;
        child->destroying = true;
        send_destroy(c);
    }
}

void send_nc_destroy(HWND hwnd) {  // children before parents
    Window* w = window_from_handle(hwnd);
    if (!w) return;
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND c : children)
        send_nc_destroy(c);
    w = window_from_handle(hwnd);
    if (!w) return;
    forget_window(w);
    kill_timers_of(hwnd);
    drop_messages_for(hwnd);
    send_message(w, WM_NCDESTROY, 0, 0);
    if ((w = window_from_handle(hwnd))) release(w);
}

void notify_parent(Window* w, UINT event) {
    if (!w->is_child() || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
    send_message(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
                 reinterpret_cast<LPARAM>(w->handle));
}

void destroy_owned(Window* w) {
    std::vector<HWND> owned;
    for (Window* top : g_top_levels) {
        if (top->owner == w) owned.push_back(top->handle);
    }
    for (HWND h : owned)
        DestroyWindow(h);
}

void destroy_window(Window* w) {
    HWND hwnd = w->handle;
    w->destroying = true;
    hide_quietly(w);
    if ((w = window_from_handle(hwnd))) destroy_owned(w);
    if ((w = window_from_handle(hwnd))) notify_parent(w, WM_DESTROY);
    send_destroy(hwnd);
    send_nc_destroy(hwnd);
}

HWND fail_creation(HWND hwnd) {
    Window* w = window_from_handle(hwnd);
    if (w && !w->destroying) destroy_window(w);
    return nullptr;
}

// A top-level window is asked for its tracking limits before WM_NCCREATE, and one with a sizing
// border is made within them, as the native platform documents for WS_THICKFRAME: no larger
// than the screen and its frame unless the program raises the limit, no smaller than its
// caption needs. Windows without the border are made as asked.
void apply_size_limits(Window* w, CREATESTRUCTA& cs) {
    HWND hwnd = w->handle;
    const MINMAXINFO limits = query_min_max_info(w);
    if (!(w = window_from_handle(hwnd)) || !(w->style & WS_THICKFRAME)) return;
    const SIZE size = within_tracking_limits(SIZE{width_of(w->rect), height_of(w->rect)}, limits);
    if (size.cx == width_of(w->rect) && size.cy == height_of(w->rect)) return;
    w->rect.right = w->rect.left + size.cx;
    w->rect.bottom = w->rect.top + size.cy;
    w->restore_rect = w->rect;
    cs.cx = size.cx;
    cs.cy = size.cy;
    fit_surface(w, false);
    if (w->surface_id) backend().move_surface(w->surface_id, device_rect_of(w));  // a popup's comes on show
}

HWND run_creation_messages(Window* w, CREATESTRUCTA& cs) {
    HWND hwnd = w->handle;
    if (!w->parent) apply_size_limits(w, cs);
    if (!(w = window_from_handle(hwnd))) return nullptr;
    if (!send_message(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((w = window_from_handle(hwnd))) {
            w->destroying = true;
            send_nc_destroy(hwnd);
        }
        return nullptr;
    }
    if (!(w = window_from_handle(hwnd))) return nullptr;
    recalc_client(w);
    if (send_message(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) return fail_creation(hwnd);
    if (!(w = window_from_handle(hwnd))) return nullptr;
    send_size(w);
    if ((w = window_from_handle(hwnd))) send_move(w);
    if ((w = window_from_handle(hwnd))) notify_parent(w, WM_CREATE);
    return window_from_handle(hwnd) ? hwnd : nullptr;
}

void apply_initial_show(HWND hwnd, DWORD requested) {
    Window* w = window_from_handle(hwnd);
    if (w && (requested & WS_MAXIMIZE)) show_window(w, SW_SHOWMAXIMIZED);
    w = window_from_handle(hwnd);
    if (w && (requested & WS_MINIMIZE)) show_window(w, SW_SHOWMINNOACTIVE);
    w = window_from_handle(hwnd);
    if (w && (requested & WS_VISIBLE) && !w->visible()) show_window(w, SW_SHOW);
}

}  // namespace

Window* window_from_handle(HWND hwnd) {
    return g_windows.get(hwnd);
}

Window* window_or_fail(HWND hwnd) {
    Window* w = g_windows.get(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window* top_level_of(Window* window) {
    while (window && window->parent)
        window = window->parent;
    return window;
}

size_t live_window_count() {
    return g_windows.live_count() - (g_desktop ? 1 : 0);
}

bool no_window_was_made_for_want_of_memory() {
    return g_top_levels_made == 0 && g_surfaces_refused > 0;
}

const std::vector<Window*>& top_level_windows() {
    return g_top_levels;
}

Window* desktop_window() {
    if (!g_desktop) make_desktop();
    return g_desktop;
}

bool is_descendant(const Window* ancestor, const Window* window) {
    for (const Window* p = window ? window->parent : nullptr; p; p = p->parent) {
        if (p == ancestor) return true;
    }
    return false;
}

// A minimised window shows nothing, unless it became a caption bar: then the bar shows, and
// still nothing of its children.
bool is_showing(const Window* window) {
    for (const Window* w = window; w; w = w->parent) {
        if (!w->visible()) return false;
        if (w->show_state == ShowState::Minimized && !(w == window && w->icon_bar)) return false;
    }
    return true;
}

void raise_top_level(Window* window) {
    if (window->parent) return;
    std::erase(g_top_levels, window);
    auto at = g_top_levels.begin();
    if (!in_popup_layer(window)) {
        while (at != g_top_levels.end() && in_popup_layer(*at))
            ++at;
    }
    g_top_levels.insert(at, window);
    if (window->surface_id) backend().raise_surface(window->surface_id);
}

void destroy_all_windows() {
    std::vector<HWND> open;
    open.reserve(g_top_levels.size());
    for (Window* w : g_top_levels)
        open.push_back(w->handle);
    for (HWND h : open) {
        if (window_from_handle(h)) DestroyWindow(h);
    }
}

void show_backend_surface(Window* w) {
    if (w->parent || !w->surface) return;
    if (!w->surface_id) make_backend_surface(w);
    backend().show_surface(w->surface_id, true);
}

void hide_backend_surface(Window* w) {
    if (w->parent || !w->surface_id) return;
    backend().show_surface(w->surface_id, false);
    if (!in_popup_layer(w)) return;
    backend().destroy_surface(w->surface_id);
    w->surface_id = 0;
}

// Another client destroyed a window's surface. An ordinary window or a dialog is then destroyed
// as DestroyWindow does, so its owner and the program hear of it; a popup is only the layer's
// way of showing a list or a menu, and gets a new surface in the old one's place while it shows.
void surface_destroyed_by_desktop(Window* w) {
    w->surface_id = 0;
    if (!in_popup_layer(w)) {
        if (!w->destroying) destroy_window(w);
        return;
    }
    if (w->visible() && w->surface) {
        show_backend_surface(w);
        w->surface->dirty.add(w->surface->bounds());
    }
}

void drop_all_windows() {
    // Windows still open are destroyed properly first, so that their procedures free what they
    // hold; then whatever is left is dropped.
    destroy_all_windows();
    std::vector<HWND> all;
    g_windows.for_each([&](void* h, Window&) { all.push_back(static_cast<HWND>(h)); });
    for (HWND h : all) {
        Window* w = window_from_handle(h);
        if (!w) continue;
        if (w != g_desktop) forget_window(w);
        if (w->surface_id && has_backend()) backend().destroy_surface(w->surface_id);
        g_windows.remove(h);
    }
    g_top_levels.clear();
    g_top_levels_made = g_surfaces_refused = 0;
    g_desktop = nullptr;
    g_cascade = 0;
}

LRESULT send_message(Window* window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!window) return 0;
    WNDPROC proc = window->proc ? window->proc : DefWindowProcA;
    return proc(window->handle, msg, wParam, lParam);
}

}  // namespace plat

using namespace plat;

extern "C" HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                       int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance,
                                       LPVOID param) {
    ensure_platform_started();
    WindowClass* cls = find_class(className, instance);
    if (!cls) {
        SetLastError(kErrorCannotFindWndClass);
        return nullptr;
    }
    Window* parent_arg = parentHandle ? window_from_handle(parentHandle) : nullptr;
    if (parentHandle && !parent_arg && parentHandle != GetDesktopWindow()) {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    if (parent_arg == desktop_window()) parent_arg = nullptr;
    if ((style & WS_CHILD) && !parent_arg) {
        SetLastError(kErrorTlwWithWsChild);
        return nullptr;
    }
    Window* parent = (style & WS_CHILD) ? parent_arg : nullptr;
    Window* owner = (style & WS_CHILD) ? nullptr : top_level_of(parent_arg);
    CREATESTRUCTA cs{param,      instance,  menu,   parentHandle, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    Window* w = new_window(cls, cs, parent, owner);
    if (!w) return nullptr;
    cs.x = w->rect.left;
    cs.y = w->rect.top;
    cs.cx = width_of(w->rect);
    cs.cy = height_of(w->rect);
    HWND hwnd = run_creation_messages(w, cs);
    if (hwnd) apply_initial_show(hwnd, style);
    return window_from_handle(hwnd) ? hwnd : nullptr;
}

extern "C" BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = window_from_handle(hwnd);
    if (!w || w == g_desktop) {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    destroy_window(w);
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND hwnd) {
    return window_from_handle(hwnd) != nullptr;
}

extern "C" HWND WINAPI GetDesktopWindow(void) {
    ensure_platform_started();
    return desktop_window()->handle;
}

extern "C" HWND WINAPI GetParent(HWND hwnd) {
    Window* w = window_or_fail(hwnd);
    if (!w) return nullptr;
    if (w->is_child()) return w->parent->handle;
    return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
}

namespace {

const std::vector<Window*>* siblings_of(const Window* w) {
    if (w == g_desktop) return nullptr;
    return w->parent ? &w->parent->children : &g_top_levels;
}

HWND sibling(const Window* w, UINT cmd) {
    const std::vector<Window*>* list = siblings_of(w);
    if (!list || list->empty()) return nullptr;
    if (cmd == GW_HWNDFIRST) return list->front()->handle;
    if (cmd == GW_HWNDLAST) return list->back()->handle;
    auto at = std::find(list->begin(), list->end(), w);
    if (at == list->end()) return nullptr;
    if (cmd == GW_HWNDNEXT) return (at + 1 == list->end()) ? nullptr : (*(at + 1))->handle;
    return at == list->begin() ? nullptr : (*(at - 1))->handle;
}

}  // namespace

extern "C" HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
    Window* w = window_or_fail(hwnd);
    if (!w) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST:
        case GW_HWNDLAST:
        case GW_HWNDNEXT:
        case GW_HWNDPREV:
            return sibling(w, cmd);
        case GW_OWNER:
            return w->owner ? w->owner->handle : nullptr;
        case GW_CHILD:
            if (w == g_desktop) return g_top_levels.empty() ? nullptr : g_top_levels.front()->handle;
            return w->children.empty() ? nullptr : w->children.front()->handle;
        default:
            SetLastError(kErrorInvalidParameter);
            return nullptr;
    }
}

extern "C" HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    Window* w = window_or_fail(hwnd);
    if (!w || w == g_desktop) return nullptr;
    switch (flags) {
        case GA_PARENT:
            return w->parent ? w->parent->handle : GetDesktopWindow();
        case GA_ROOT:
            return top_level_of(w)->handle;
        case GA_ROOTOWNER: {
            Window* root = top_level_of(w);
            while (root->owner)
                root = root->owner;
            return root->handle;
        }
        default:
            return nullptr;
    }
}

extern "C" BOOL WINAPI IsChild(HWND parentHandle, HWND hwnd) {
    Window* parent = window_or_fail(parentHandle);
    Window* w = parent ? window_or_fail(hwnd) : nullptr;
    if (!parent || !w) return FALSE;
    for (Window* p = w; p && p->is_child(); p = p->parent) {
        if (p->parent == parent) return TRUE;
    }
    return FALSE;
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    for (; w; w = w->parent) {
        if (!w->visible()) return FALSE;
    }
    return TRUE;
}

extern "C" HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (Window* w : g_top_levels) {
        if (className && !(IS_INTRESOURCE(className) ? w->cls->atom == LOWORD(reinterpret_cast<uintptr_t>(className))
                                                     : equal_ignoring_case(w->cls->name, className)))
            continue;
        if (windowName && w->text != windowName) continue;
        return w->handle;
    }
    return nullptr;
}
