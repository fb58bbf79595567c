// Painting: update areas and their accumulation, WM_PAINT generation (parents before children),
// BeginPaint/EndPaint, window and client DCs, and presenting what was drawn.
//
// A DC is clipped by one rectangle, so it cannot leave out the children of a WS_CLIPCHILDREN
// window. Such a window's DC keeps a copy of the pixels under its children and puts them back
// when it is released, which shows the same result.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "core/core_internal.h"
#include "core/window_manager.h"
#include "gdi/dc.h"

namespace plat {
namespace {

struct SavedPixels {
    RECT rect;  // device pixels of the surface
    std::vector<uint32_t> pixels;
};

struct LentDc {
    HWND window = nullptr;
    Surface* surface = nullptr;
    std::vector<SavedPixels> saved;
    std::unique_ptr<std::vector<RECT>> painted_later;  // what the DC's target points at
};

std::map<HDC, LentDc> g_lent_dcs;  // DCs handed out by GetDC, GetWindowDC and BeginPaint
Surface g_screen_copy;             // what a DC for the whole screen draws into: nothing shows

SavedPixels save_pixels(Surface& s, const RECT& r) {
    SavedPixels saved{r, {}};
    s.prepare(r);
    for (int y = r.top; y < r.bottom; ++y)
        saved.pixels.insert(saved.pixels.end(), s.row(y) + r.left, s.row(y) + r.right);
    return saved;
}

void restore_pixels(Surface& s, const SavedPixels& saved) {
    const uint32_t* from = saved.pixels.data();
    int w = width_of(saved.rect);
    for (int y = saved.rect.top; y < saved.rect.bottom; ++y, from += w)
        std::copy_n(from, w, s.row(y) + saved.rect.left);
    std::vector<SolidAreas::Area> to_write;
    s.solid.forget(saved.rect, to_write);
    s.write_areas(to_write);
}

std::vector<SavedPixels> save_children(Window* w, Surface& s, const RECT& clip) {
    std::vector<SavedPixels> saved;
    if (!(w->style & WS_CLIPCHILDREN)) return saved;
    for (Window* child : w->children) {
        if (!child->visible()) continue;
        RECT r = intersect_rects(window_rect_on_surface(child), clip);
        r = intersect_rects(s.scale.to_device(r), s.bounds());
        if (!is_empty_rect(r)) saved.push_back(save_pixels(s, r));
    }
    return saved;
}

HDC lend_dc(Window* w, POINT origin, RECT clip, std::vector<RECT> painted_later = {}) {
    Window* top = top_level_of(w);
    if (!top->surface) return nullptr;
    Surface& s = *top->surface;
    clip = intersect_rects(clip, s.logical_bounds());
    auto later = painted_later.empty() ? nullptr : std::make_unique<std::vector<RECT>>(std::move(painted_later));
    HDC hdc = gdi::create_dc(gdi::DcTarget{&s, origin, clip, w->handle, later.get()});
    if (!hdc) return nullptr;
    g_lent_dcs[hdc] = LentDc{w->handle, &s, save_children(w, s, clip), std::move(later)};
    return hdc;
}

// The children that paint every pixel of their client areas after their parent, in the same
// pass: invalidated whole, with the background to be erased by their class's brush. Without
// WS_CLIPCHILDREN a parent's fills reach under them, and everything it puts there is painted over
// before it shows, so its fills leave them out (in surface coordinates). A child whose procedure
// answers WM_ERASEBKGND by erasing nothing and paints only part of itself would show what was
// there before, where natively it shows its parent's paint.
std::vector<RECT> children_painted_later(const Window* w) {
    std::vector<RECT> later;
    if (w->style & WS_CLIPCHILDREN) return later;
    for (const Window* child : w->children) {
        if (!child->visible() || !child->needs_erase || !child->cls || !child->cls->background) continue;
        const RECT client = client_rect_local(child);
        const RECT pending = intersect_rects(child->update, client);
        if (!EqualRect(&pending, &client)) continue;
        const RECT outer = window_rect_on_surface(child);
        later.push_back(offset_rect(child->client, outer.left, outer.top));
    }
    return later;
}

HDC client_dc(Window* w, const RECT* limit, std::vector<RECT> painted_later = {}) {
    RECT clip = visible_client_on_surface(w);
    RECT client = client_rect_local(w);
    RECT on_surface = window_rect_on_surface(w);
    POINT origin{on_surface.left + w->client.left, on_surface.top + w->client.top};
    if (limit) clip = intersect_rects(clip, offset_rect(intersect_rects(*limit, client), origin.x, origin.y));
    return lend_dc(w, origin, clip, std::move(painted_later));
}

HDC window_dc(Window* w) {
    RECT outer = window_rect_on_surface(w);
    RECT clip = outer;
    if (w->parent) clip = intersect_rects(clip, visible_client_on_surface(w->parent));
    return lend_dc(w, POINT{outer.left, outer.top}, clip);
}

bool give_back_dc(HDC hdc) {
    auto it = g_lent_dcs.find(hdc);
    if (it == g_lent_dcs.end()) return false;
    for (const SavedPixels& saved : it->second.saved)
        restore_pixels(*it->second.surface, saved);
    g_lent_dcs.erase(it);
    gdi::destroy_dc(hdc);
    return true;
}

template <class Fn>
void for_each_window(Fn&& fn) {
    std::vector<Window*> tops = top_level_windows();
    for (Window* top : tops)
        for_each_in_tree(top, fn);
}

bool has_frame(const Window* w) {
    return w->client.left != 0 || w->client.top != 0 || w->client.right != width_of(w->rect) ||
           w->client.bottom != height_of(w->rect);
}

enum class ChildMode { None, Unclipped, All };

ChildMode mode_for_children_of(const Window* w, ChildMode mode) {
    if (mode == ChildMode::All) return mode;
    return (w->style & WS_CLIPCHILDREN) ? ChildMode::None : ChildMode::Unclipped;
}

void mark(Window* w, const RECT* rect, bool erase, ChildMode mode);

void mark_children(Window* w, const RECT& r, bool erase, ChildMode mode) {
    for (Window* child : w->children) {
        if (!child->visible()) continue;
        RECT overlap = intersect_rects(r, child->rect);
        if (is_empty_rect(overlap)) continue;
        RECT child_client = offset_rect(child->client, child->rect.left, child->rect.top);
        if (!EqualRect(&overlap, &child_client) && has_frame(child)) child->needs_nc_paint = true;
        RECT local = offset_rect(overlap, -child_client.left, -child_client.top);
        mark(child, &local, erase, mode_for_children_of(child, mode));
    }
}

void mark(Window* w, const RECT* rect, bool erase, ChildMode mode) {
    RECT client = client_rect_local(w);
    RECT r = rect ? intersect_rects(*rect, client) : client;
    if (is_empty_rect(r)) return;
    w->update = union_rects(w->update, r);
    if (erase) w->needs_erase = true;
    if (mode != ChildMode::None) mark_children(w, r, erase, mode);
}

// Takes `cut` out of the update rectangle where what is left is still one rectangle.
RECT subtract(RECT u, const RECT& cut) {
    if (cut.left <= u.left && cut.right >= u.right && cut.top <= u.top && cut.bottom >= u.bottom)
        return RECT{0, 0, 0, 0};
    bool full_height = cut.top <= u.top && cut.bottom >= u.bottom;
    bool full_width = cut.left <= u.left && cut.right >= u.right;
    if (full_height && cut.left <= u.left && cut.right > u.left)
        u.left = cut.right;
    else if (full_height && cut.right >= u.right && cut.left < u.right)
        u.right = cut.left;
    else if (full_width && cut.top <= u.top && cut.bottom > u.top)
        u.top = cut.bottom;
    else if (full_width && cut.bottom >= u.bottom && cut.top < u.bottom)
        u.bottom = cut.top;
    return is_empty_rect(u) ? RECT{0, 0, 0, 0} : u;
}

void validate(Window* w, const RECT* rect) {
    w->update = rect ? subtract(w->update, *rect) : RECT{0, 0, 0, 0};
    if (!rect) w->needs_nc_paint = false;
    if (is_empty_rect(w->update)) {
        w->needs_erase = false;
        w->paint_retrieved = false;
    }
}

Window* find_paint(Window* w) {
    if (!is_showing(w)) return nullptr;
    if (needs_paint(w)) return w;
    for (Window* child : w->children) {
        if (Window* found = find_paint(child)) return found;
    }
    return nullptr;
}

// Sends the WM_NCPAINT and WM_ERASEBKGND a window and its descendants are owed, leaving their
// WM_PAINT for its usual time (RDW_ERASENOW).
void erase_tree_now(HWND hwnd) {
    Window* w = window_from_handle(hwnd);
    if (!w || !is_showing(w)) return;
    if (w->needs_nc_paint) {
        w->needs_nc_paint = false;
        send_message(w, WM_NCPAINT, 1, 0);
    }
    if ((w = window_from_handle(hwnd)) && w->needs_erase && !is_empty_rect(w->update)) {
        w->needs_erase = false;
        if (HDC hdc = client_dc(w, &w->update)) {
            send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            give_back_dc(hdc);
        }
    }
    if (!(w = window_from_handle(hwnd))) return;
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND c : children)
        erase_tree_now(c);
}

// What a null window means to InvalidateRect and ValidateRect: every window is invalidated and
// redrawn, its frame and background before the call returns, its client at the next WM_PAINT.
void redraw_every_window() {
    std::vector<HWND> tops;
    for (Window* top : top_level_windows()) {
        tops.push_back(top->handle);
        mark(top, nullptr, true, ChildMode::All);
        for_each_in_tree(top, [](Window* w) { invalidate_nonclient(w); });
    }
    for (HWND h : tops)
        erase_tree_now(h);
}

// The screen as the windows on it show it, bottom to top, for a DC of the whole screen to read.
void copy_screen(Surface& copy) {
    SIZE size = has_backend() ? backend().screen_size() : SIZE{1, 1};
    copy.resize(std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    std::fill(copy.pixels.begin(), copy.pixels.end(), 0u);
    const std::vector<Window*>& tops = top_level_windows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* top = *it;
        if (!top->surface || !is_showing(top)) continue;
        RECT on_screen = window_rect_on_screen(top);
        RECT surface = offset_rect(top->surface->bounds(), on_screen.left, on_screen.top);
        RECT shown = intersect_rects(intersect_rects(on_screen, surface), copy.bounds());
        top->surface->prepare(offset_rect(shown, -on_screen.left, -on_screen.top));
        for (int y = shown.top; y < shown.bottom; ++y) {
            const uint32_t* from = top->surface->row(y - on_screen.top) + (shown.left - on_screen.left);
            std::copy_n(from, width_of(shown), copy.row(y) + shown.left);
        }
    }
}

// GetDC and GetWindowDC of no window: a DC for the entire screen. It reads what the screen shows
// when it was taken; what is drawn into it shows nowhere, since no window of ours owns the screen.
HDC screen_dc() {
    copy_screen(g_screen_copy);
    HDC hdc = gdi::create_dc(gdi::DcTarget{&g_screen_copy, POINT{0, 0}, g_screen_copy.bounds(), nullptr});
    if (hdc) g_lent_dcs[hdc] = LentDc{nullptr, &g_screen_copy, {}, nullptr};
    return hdc;
}

void paint_tree(HWND hwnd, bool force) {
    Window* w = window_from_handle(hwnd);
    if (!w || !is_showing(w)) return;
    if (!is_empty_rect(w->update) && (force || !w->paint_retrieved)) {
        w->paint_retrieved = true;
        send_message(w, WM_PAINT, 0, 0);
    }
    if (!(w = window_from_handle(hwnd))) return;
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND c : children)
        paint_tree(c, force);
}

bool present_all() {
    bool presented = false;
    for (Window* w : top_level_windows()) {
        if (!w->surface || !w->surface_id || w->surface->dirty.empty() || !is_showing(w)) continue;
        backend().present(w->surface_id, *w->surface, w->surface->dirty.rects());
        w->surface->dirty.clear();
        presented = true;
    }
    return presented;
}

bool frame_pending() {
    bool pending = false;
    for_each_window([&](Window* w) { pending = pending || (w->needs_nc_paint && is_showing(w)); });
    return pending;
}

bool undrawn_pixels_left() {
    for (Window* w : top_level_windows()) {
        if (w->surface && w->surface_id && !w->surface->dirty.empty() && is_showing(w)) return true;
    }
    return false;
}

// The first complete frame: everything showing was painted and presented, and nothing queued
// (a posted size message, a due timer) would change the picture before the program waits.
bool first_frame_complete() {
    return !next_window_to_paint(nullptr) && !frame_pending() && !undrawn_pixels_left() && !has_posted_work() &&
           next_timer_timeout_ms() != 0;
}

bool exit_after_first_frame() {
    static const bool wanted = [] {
        const char* value = std::getenv("PLAT_EXIT_AFTER_FIRST_FRAME");
        return value && std::strcmp(value, "1") == 0;
    }();
    return wanted;
}

}  // namespace

bool needs_paint(const Window* w) {
    return !is_empty_rect(w->update) && !w->paint_retrieved;
}

// A frame that needs painting while the client area does not is painted at once with
// WM_NCPAINT, as the native platform repaints captions, without a WM_PAINT the program would see.
void paint_pending_frames() {
    std::vector<HWND> frames;
    for_each_window([&](Window* w) {
        if (w->needs_nc_paint && is_empty_rect(w->update) && is_showing(w)) frames.push_back(w->handle);
    });
    for (HWND h : frames) {
        Window* w = window_from_handle(h);
        if (!w || !w->needs_nc_paint) continue;
        w->needs_nc_paint = false;
        send_message(w, WM_NCPAINT, 1, 0);
    }
}

Window* next_window_to_paint(HWND filter) {
    if (filter) {
        Window* w = window_from_handle(filter);
        return w ? find_paint(w) : nullptr;
    }
    for (Window* top : top_level_windows()) {
        if (Window* found = find_paint(top)) return found;
    }
    return nullptr;
}

void mark_paint_retrieved(Window* w) {
    w->paint_retrieved = true;
}

void validate_all(Window* w) {
    for_each_in_tree(w, [](Window* each) { validate(each, nullptr); });
}

void release_dcs_of(HWND hwnd) {
    std::vector<HDC> mine;
    for (auto& [hdc, lent] : g_lent_dcs) {
        if (lent.window == hwnd) mine.push_back(hdc);
    }
    for (HDC hdc : mine)
        give_back_dc(hdc);
}

void reset_paint() {
    g_lent_dcs.clear();
}

void invalidate(Window* w, const RECT* rect, bool erase, bool include_children) {
    if (!w) return;
    mark(w, rect, erase, include_children ? mode_for_children_of(w, ChildMode::Unclipped) : ChildMode::None);
}

void invalidate_nonclient(Window* w) {
    if (w && has_frame(w)) w->needs_nc_paint = true;
}

void paint_and_present_all() {
    if (!has_backend()) return;
    std::vector<HWND> tops;
    for (Window* w : top_level_windows())
        tops.push_back(w->handle);
    paint_pending_frames();
    for (HWND h : tops)
        paint_tree(h, false);
    // Something may still be queued when the first pixels go out; the exit then waits for the
    // pass that leaves nothing pending, whether or not that pass had more to present.
    static bool presented_any = false;
    presented_any = present_all() || presented_any;
    if (presented_any && exit_after_first_frame() && first_frame_complete()) std::exit(0);
}

}  // namespace plat

using namespace plat;

extern "C" BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        redraw_every_window();
        return TRUE;
    }
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    invalidate(w, rect, erase != FALSE, (w->style & WS_CLIPCHILDREN) == 0);
    return TRUE;
}

// A null window does not validate anything: as documented, it redraws every window.
extern "C" BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    if (!hwnd) {
        redraw_every_window();
        return TRUE;
    }
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    validate(w, rect);
    return TRUE;
}

extern "C" BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    bool pending = !is_empty_rect(w->update);
    if (rect) *rect = pending ? w->update : RECT{0, 0, 0, 0};
    if (erase && pending && w->needs_erase) {
        w->needs_erase = false;
        if (HDC hdc = client_dc(w, &w->update)) {
            send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            give_back_dc(hdc);
        }
    }
    return pending ? TRUE : FALSE;
}

// A null window is the desktop. It draws nothing of its own, and its children, the top-level
// windows, take part only with RDW_ALLCHILDREN, since it clips them.
extern "C" BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags) {
    Window* w = hwnd ? window_or_fail(hwnd) : desktop_window();
    if (!w) return FALSE;
    std::vector<Window*> targets{w};
    if (w == desktop_window()) targets = (flags & RDW_ALLCHILDREN) ? top_level_windows() : std::vector<Window*>{};
    for (Window* t : targets) {
        ChildMode mode = (flags & RDW_ALLCHILDREN) ? ChildMode::All : mode_for_children_of(t, ChildMode::Unclipped);
        if (flags & RDW_INVALIDATE) mark(t, rect, (flags & RDW_ERASE) != 0, mode);
        if ((flags & RDW_INVALIDATE) && (flags & RDW_FRAME)) invalidate_nonclient(t);
        if (flags & RDW_NOERASE) t->needs_erase = false;
        if (flags & RDW_VALIDATE) validate(t, rect);
        if ((flags & RDW_VALIDATE) && (flags & RDW_ALLCHILDREN)) validate_all(t);
    }
    std::vector<HWND> handles;
    handles.reserve(targets.size());
    for (Window* t : targets)
        handles.push_back(t->handle);
    for (HWND h : handles) {
        if (flags & RDW_UPDATENOW)
            paint_tree(h, true);
        else if (flags & RDW_ERASENOW)
            erase_tree_now(h);
    }
    return TRUE;
}

extern "C" BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    paint_pending_frames();
    paint_tree(hwnd, true);
    return TRUE;
}

extern "C" HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = window_or_fail(hwnd);
    if (!w || !paint) return nullptr;
    if (w->needs_nc_paint) {
        w->needs_nc_paint = false;
        send_message(w, WM_NCPAINT, 1, 0);
        if (!(w = window_from_handle(hwnd))) return nullptr;
    }
    caret_hide_for_paint(w);
    RECT area = intersect_rects(w->update, client_rect_local(w));
    bool erase = w->needs_erase;
    validate(w, nullptr);
    w->in_paint = true;
    std::memset(paint, 0, sizeof(*paint));
    paint->rcPaint = area;
    paint->hdc = client_dc(w, &area, children_painted_later(w));
    paint->fErase = erase ? TRUE : FALSE;
    if (erase && paint->hdc && send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)) {
        paint->fErase = FALSE;
    }
    return paint->hdc;
}

extern "C" BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) give_back_dc(paint->hdc);
    Window* w = window_from_handle(hwnd);
    if (!w) return TRUE;
    w->in_paint = false;
    caret_restore_after_paint(w);
    return TRUE;
}

extern "C" HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd || hwnd == GetDesktopWindow()) return screen_dc();
    Window* w = window_or_fail(hwnd);
    return w ? client_dc(w, nullptr) : nullptr;
}

extern "C" HDC WINAPI GetWindowDC(HWND hwnd) {
    if (!hwnd || hwnd == GetDesktopWindow()) return screen_dc();
    Window* w = window_or_fail(hwnd);
    return w ? window_dc(w) : nullptr;
}

extern "C" int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    return give_back_dc(hdc) ? 1 : 0;
}
