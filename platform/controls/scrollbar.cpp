// The "ScrollBar" control (SB_CTL): arrows, page areas and a proportional thumb. It never moves
// itself: presses and drags become WM_VSCROLL / WM_HSCROLL to the parent, which answers with
// SetScrollInfo, as on the native platform.
//
// Sections: state; range messages; notifications; mouse; timers; painting; window procedure;
// SetScrollInfo / GetScrollInfo.
#include <windows.h>

#include "controls/control_helpers.h"
#include "controls/control_procs.h"
#include "controls/control_state.h"
#include "controls/scrollbar_geometry.h"
#include "core/press_tracker.h"
#include "theme/theme.h"

namespace plat::controls {

namespace {

// Holding an arrow or a page area repeats its action: once at the press, again after a first
// delay, then at a steady rate (the native keyboard-like cadence).
constexpr UINT kFirstRepeatDelayMs = 250;
constexpr UINT kRepeatIntervalMs = 40;
constexpr UINT_PTR kRepeatTimer = 1;

struct ScrollBarState {
    ScrollRange range;
    bool vertical = true;
    ScrollPart pressed = ScrollPart::None;  // the arrow or page area being held
    PressTracker tracker;
    POINT last_point{0, 0};  // where the pointer was at the last press or move
    bool dragging = false;   // the thumb is being dragged
    int grab_offset = 0;     // pointer minus thumb start, along the bar
    int track_pos = 0;       // the thumb's position while dragging
};

ScrollBarState* state_of(HWND hwnd) {
    return control_state<ScrollBarState>(hwnd);
}

// The range as drawn: while dragging, the thumb follows the pointer rather than the position.
ScrollRange shown_range(const ScrollBarState& state) {
    ScrollRange range = state.range;
    if (state.dragging) range.pos = state.track_pos;
    return range;
}

ScrollParts parts_of(HWND hwnd, const ScrollBarState& state) {
    return scroll_parts(client_of(hwnd), state.vertical, shown_range(state));
}

bool can_scroll(HWND hwnd, const ScrollBarState& state) {
    return IsWindowEnabled(hwnd) && !scroll_range_fits(state.range);
}

// --- Range messages -----------------------------------------------------------------------------

bool valid_info_size(const SCROLLINFO* info) {
    // Older callers pass the structure without nTrackPos.
    return info != nullptr && (info->cbSize == sizeof(SCROLLINFO) || info->cbSize == sizeof(SCROLLINFO) - sizeof(int));
}

void apply_scroll_info(ScrollRange& range, const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        range.min = info.nMin;
        range.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) range.page = static_cast<int>(info.nPage);
    if (info.fMask & SIF_POS) range.pos = info.nPos;
    long long units = range.max >= range.min ? static_cast<long long>(range.max) - range.min + 1 : 0;
    if (range.page < 0 || range.page > units) range.page = static_cast<int>(units);
    range.pos = clamp_scroll_pos(range, range.pos);
}

LRESULT on_set_scroll_info(HWND hwnd, ScrollBarState& state, BOOL redraw, const SCROLLINFO* info) {
    if (!valid_info_size(info)) return 0;
    apply_scroll_info(state.range, *info);
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
    return state.range.pos;
}

LRESULT on_get_scroll_info(const ScrollBarState& state, SCROLLINFO* info) {
    if (!valid_info_size(info) || (info->fMask & SIF_ALL) == 0) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.range.min;
        info->nMax = state.range.max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(state.range.page);
    if (info->fMask & SIF_POS) info->nPos = state.range.pos;
    if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO))
        info->nTrackPos = state.dragging ? state.track_pos : state.range.pos;
    return TRUE;
}

LRESULT set_fields(HWND hwnd, ScrollBarState& state, UINT mask, int a, int b, BOOL redraw) {
    int previous = state.range.pos;
    SCROLLINFO info{sizeof(info), mask, a, b, 0, a, 0};
    on_set_scroll_info(hwnd, state, redraw, &info);
    return previous;
}

LRESULT on_get_range(const ScrollBarState& state, int* min, int* max) {
    if (min) *min = state.range.min;
    if (max) *max = state.range.max;
    return 0;
}

// --- Notifications ------------------------------------------------------------------------------

void notify(HWND hwnd, const ScrollBarState& state, int code, int pos = 0) {
    UINT msg = state.vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(GetParent(hwnd), msg, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
}

int code_of(ScrollPart part) {
    switch (part) {
        case ScrollPart::LineUp:
            return SB_LINEUP;
        case ScrollPart::PageUp:
            return SB_PAGEUP;
        case ScrollPart::PageDown:
            return SB_PAGEDOWN;
        case ScrollPart::LineDown:
            return SB_LINEDOWN;
        default:
            return SB_ENDSCROLL;
    }
}

// --- Mouse --------------------------------------------------------------------------------------

int along(const ScrollBarState& state, POINT point) {
    return state.vertical ? point.y : point.x;
}

int thumb_start(const ScrollBarState& state, const ScrollParts& parts) {
    return state.vertical ? parts.thumb.top : parts.thumb.left;
}

void begin_thumb_drag(HWND hwnd, ScrollBarState& state, const ScrollParts& parts, POINT point) {
    state.dragging = true;
    state.track_pos = state.range.pos;
    state.grab_offset = along(state, point) - thumb_start(state, parts);
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void begin_repeat(HWND hwnd, ScrollBarState& state, ScrollPart part) {
    state.pressed = part;
    state.tracker.press();
    SetCapture(hwnd);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelayMs, nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, state, code_of(part));
}

LRESULT on_button_down(HWND hwnd, ScrollBarState& state, POINT point) {
    if (!can_scroll(hwnd, state) || state.tracker.tracking() || state.dragging) return 0;
    ScrollParts parts = parts_of(hwnd, state);
    ScrollPart part = scroll_part_at(parts, point);
    state.last_point = point;
    if (part == ScrollPart::Thumb)
        begin_thumb_drag(hwnd, state, parts, point);
    else if (part != ScrollPart::None)
        begin_repeat(hwnd, state, part);
    return 0;
}

void drag_thumb(HWND hwnd, ScrollBarState& state, POINT point) {
    int pos =
        scroll_pos_for_thumb(client_of(hwnd), state.vertical, state.range, along(state, point) - state.grab_offset);
    if (pos == state.track_pos) return;
    state.track_pos = pos;
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, state, SB_THUMBTRACK, pos);
}

bool over_pressed_part(HWND hwnd, const ScrollBarState& state, POINT point) {
    return scroll_part_at(parts_of(hwnd, state), point) == state.pressed;
}

LRESULT on_mouse_move(HWND hwnd, ScrollBarState& state, POINT point) {
    state.last_point = point;
    if (state.dragging) drag_thumb(hwnd, state, point);
    if (state.tracker.move(over_pressed_part(hwnd, state, point))) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// Forgets the press or drag. Returns what was going on, so the caller can finish it.
struct EndedAction {
    bool repeat = false;
    bool drag = false;
    int track_pos = 0;
};

EndedAction end_action(HWND hwnd, ScrollBarState& state) {
    EndedAction ended{state.tracker.tracking(), state.dragging, state.track_pos};
    state.tracker.cancel();
    state.pressed = ScrollPart::None;
    state.dragging = false;
    KillTimer(hwnd, kRepeatTimer);
    InvalidateRect(hwnd, nullptr, FALSE);
    return ended;
}

LRESULT on_button_up(HWND hwnd, ScrollBarState& state) {
    if (!state.tracker.tracking() && !state.dragging) return 0;
    EndedAction ended = end_action(hwnd, state);
    // Let go of the capture before telling the parent, which may take the capture itself.
    ReleaseCapture();
    if (ended.drag) notify(hwnd, state, SB_THUMBPOSITION, ended.track_pos);
    notify(hwnd, state, SB_ENDSCROLL);
    return 0;
}

LRESULT on_capture_changed(HWND hwnd, ScrollBarState& state) {
    if (state.tracker.tracking() || state.dragging) end_action(hwnd, state);
    return 0;
}

// --- Timers -------------------------------------------------------------------------------------

LRESULT on_timer(HWND hwnd, ScrollBarState& state, UINT_PTR id) {
    if (id != kRepeatTimer || !state.tracker.tracking()) return 0;
    SetTimer(hwnd, kRepeatTimer, kRepeatIntervalMs, nullptr);
    // A page area stops repeating once the thumb has reached the pointer.
    bool over = over_pressed_part(hwnd, state, state.last_point);
    if (state.tracker.move(over)) InvalidateRect(hwnd, nullptr, FALSE);
    if (over) notify(hwnd, state, code_of(state.pressed));
    return 0;
}

// --- Painting -----------------------------------------------------------------------------------

theme::PushState arrow_state(const ScrollBarState& state, ScrollPart part, bool active) {
    if (!active) return theme::PushState::Disabled;
    bool held = state.pressed == part && state.tracker.looks_pressed();
    return held ? theme::PushState::Pressed : theme::PushState::Normal;
}

bool page_pressed(const ScrollBarState& state, ScrollPart part) {
    return state.pressed == part && state.tracker.looks_pressed();
}

void paint_track(HDC hdc, const RECT& rect, bool pressed) {
    if (!IsRectEmpty(&rect)) theme::paint_scroll_track(hdc, rect, pressed);
}

void paint_arrow(HDC hdc, const RECT& rect, theme::Arrow arrow, theme::PushState look) {
    if (!IsRectEmpty(&rect)) theme::paint_arrow_button(hdc, rect, arrow, look);
}

void paint_scrollbar(HDC hdc, HWND hwnd, const ScrollBarState& state) {
    ScrollParts parts = parts_of(hwnd, state);
    bool active = can_scroll(hwnd, state);
    paint_arrow(hdc, parts.line_up, state.vertical ? theme::Arrow::Up : theme::Arrow::Left,
                arrow_state(state, ScrollPart::LineUp, active));
    paint_arrow(hdc, parts.line_down, state.vertical ? theme::Arrow::Down : theme::Arrow::Right,
                arrow_state(state, ScrollPart::LineDown, active));
    paint_track(hdc, parts.page_up, page_pressed(state, ScrollPart::PageUp));
    paint_track(hdc, parts.page_down, page_pressed(state, ScrollPart::PageDown));
    if (active && !IsRectEmpty(&parts.thumb)) theme::paint_scroll_thumb(hdc, parts.thumb);
}

LRESULT on_paint(HWND hwnd, const ScrollBarState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_scrollbar(hdc, hwnd, state);
    EndPaint(hwnd, &ps);
    return 0;
}

// --- Life ---------------------------------------------------------------------------------------

void init_state(ScrollBarState& state, const CREATESTRUCTA& create) {
    state.vertical = (create.style & SBS_VERT) != 0;
}

}  // namespace

LRESULT CALLBACK scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return create_control_state<ScrollBarState>(hwnd, wParam, lParam, init_state);
    ScrollBarState* state = state_of(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            return destroy_control_state<ScrollBarState>(hwnd, wParam, lParam);
        case WM_PAINT:
            return on_paint(hwnd, *state);
        case WM_ERASEBKGND:
            return 1;  // the parts cover the whole client area
        case WM_SIZE:
            return invalidate(hwnd);
        case WM_ENABLE:
            return invalidate(hwnd);
        case WM_LBUTTONDOWN:
            return on_button_down(hwnd, *state, point_from_lparam(lParam));
        case WM_LBUTTONDBLCLK:
            return on_button_down(hwnd, *state, point_from_lparam(lParam));
        case WM_MOUSEMOVE:
            return on_mouse_move(hwnd, *state, point_from_lparam(lParam));
        case WM_LBUTTONUP:
            return on_button_up(hwnd, *state);
        case WM_CAPTURECHANGED:
            return on_capture_changed(hwnd, *state);
        case WM_CANCELMODE:
            return on_capture_changed(hwnd, *state);
        case WM_TIMER:
            return on_timer(hwnd, *state, wParam);
        case SBM_SETSCROLLINFO:
            return on_set_scroll_info(hwnd, *state, static_cast<BOOL>(wParam),
                                      reinterpret_cast<const SCROLLINFO*>(lParam));
        case SBM_GETSCROLLINFO:
            return on_get_scroll_info(*state, reinterpret_cast<SCROLLINFO*>(lParam));
        case SBM_SETPOS:
            return set_fields(hwnd, *state, SIF_POS, static_cast<int>(wParam), 0, static_cast<BOOL>(lParam));
        case SBM_GETPOS:
            return state->range.pos;
        case SBM_SETRANGE:
            return set_fields(hwnd, *state, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
        case SBM_GETRANGE:
            return on_get_range(*state, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace plat::controls

// Only SB_CTL is served: windows here carry no scroll bars of their own (a list box makes a
// "ScrollBar" child instead).
extern "C" int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (bar != SB_CTL || !IsWindow(hwnd) || info == nullptr) return 0;
    return static_cast<int>(
        SendMessageA(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
}

extern "C" BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!IsWindow(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (bar != SB_CTL || !IsWindow(hwnd) || info == nullptr) return FALSE;
    return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
