// The part of the list box both its forms share: items and the LB_ messages, the scroll bar
// child, scrolling, the font and painting.
//
// Sections: state and layout; selection and scrolling; LB_ messages; scroll bar and wheel;
// painting; dispatch.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "accessibility/accessible_events.h"
#include "controls/control_state.h"
#include "controls/listbox_internal.h"
#include "theme/metrics.h"
#include "theme/theme.h"

namespace plat::controls {

namespace {

constexpr int kTextMargin = 2;  // pixels between an item's left edge and its text
constexpr int kWheelLines = 3;  // items scrolled per wheel notch

std::string text_from(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? std::string(text) : std::string();
}

void measure_items(HWND hwnd, ListBoxState& state) {
    int height = font_height(hwnd, state.font);
    if (height > 0) state.item_height = height;
}

bool needs_scrollbar(HWND hwnd, const ListBoxState& state) {
    return state.items.count() > page_items(client_of(hwnd).bottom, state.item_height);
}

void update_scrollbar(HWND hwnd, ListBoxState& state) {
    if (!state.scrollbar) return;
    RECT client = client_of(hwnd);
    bool shown = needs_scrollbar(hwnd, state);
    // This runs for every item added (a combo box filled with 256 numbers runs it 256 times);
    // the bar only moves when the list's size changed.
    RECT wanted{client.right - theme::kScrollBarWidth, 0, client.right, client.bottom};
    RECT now{0, 0, 0, 0};
    GetWindowRect(state.scrollbar, &now);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&now), 2);
    if (!EqualRect(&now, &wanted)) {
        MoveWindow(state.scrollbar, wanted.left, 0, theme::kScrollBarWidth, client.bottom, TRUE);
    }
    SCROLLINFO info{
        sizeof(info), SIF_ALL, 0, std::max(state.items.count() - 1, 0), static_cast<UINT>(list_page(hwnd, state)),
        state.top,    0};
    SendMessageA(state.scrollbar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    ShowWindow(state.scrollbar, shown ? SW_SHOWNA : SW_HIDE);
}

// After anything that changes the count, the size or the item height.
void relayout(HWND hwnd, ListBoxState& state) {
    state.top = std::clamp(state.top, 0, max_top(state.items.count(), list_page(hwnd, state)));
    update_scrollbar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Without LBS_NOINTEGRALHEIGHT the list is cut down to whole items, as natively.
void fit_whole_items(HWND hwnd, const ListBoxState& state) {
    if (state.popup || (state.style & LBS_NOINTEGRALHEIGHT)) return;
    RECT window{0, 0, 0, 0};
    GetWindowRect(hwnd, &window);
    int client = client_of(hwnd).bottom;
    int whole = page_items(client, state.item_height) * state.item_height;
    if (whole == client) return;
    int height = window.bottom - window.top - client + whole;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Windows here have no scroll bars in their frames, so WS_VSCROLL becomes a "ScrollBar" child
// along the right edge of the client area.
void create_scrollbar(HWND hwnd, ListBoxState& state) {
    if (!(state.style & WS_VSCROLL)) return;
    RECT client = client_of(hwnd);
    state.scrollbar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | SBS_VERT, client.right - theme::kScrollBarWidth, 0,
                                      theme::kScrollBarWidth, client.bottom, hwnd, nullptr, nullptr, nullptr);
    relayout(hwnd, state);
}

// --- LB_ messages -------------------------------------------------------------------------------

// Keeps the selection and the caret on the same items when one is inserted at `index`.
void shift_for_insert(ListBoxState& state, int index) {
    if (state.selection >= index) ++state.selection;
    if (state.caret >= index && state.items.count() > 1) ++state.caret;
}

void shift_for_erase(ListBoxState& state, int index) {
    if (state.selection == index)
        state.selection = -1;
    else if (state.selection > index)
        --state.selection;
    if (state.caret > index) --state.caret;
    state.caret = std::clamp(state.caret, 0, std::max(state.items.count() - 1, 0));
}

LRESULT inserted(HWND hwnd, ListBoxState& state, int index) {
    if (index < 0) return LB_ERR;
    shift_for_insert(state, index);
    relayout(hwnd, state);
    return index;
}

// A list that has no memory for another item answers LB_ERRSPACE, as natively, and stays as it was.
template <class Store>
LRESULT stored(HWND hwnd, ListBoxState& state, Store store) {
    int index = LB_ERR;
    try {
        index = store();
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    }
    return inserted(hwnd, state, index);
}

LRESULT on_add_string(HWND hwnd, ListBoxState& state, LPARAM lParam) {
    return stored(hwnd, state, [&] { return state.items.add(text_from(lParam), (state.style & LBS_SORT) != 0); });
}

LRESULT on_insert_string(HWND hwnd, ListBoxState& state, WPARAM wParam, LPARAM lParam) {
    return stored(hwnd, state, [&] { return state.items.insert(static_cast<int>(wParam), text_from(lParam)); });
}

LRESULT on_delete_string(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    int index = static_cast<int>(wParam);
    if (!state.items.erase(index)) return LB_ERR;
    shift_for_erase(state, index);
    relayout(hwnd, state);
    return state.items.count();
}

LRESULT on_reset_content(HWND hwnd, ListBoxState& state) {
    state.items.clear();
    state.selection = -1;
    state.caret = 0;
    state.top = 0;
    relayout(hwnd, state);
    return 0;
}

LRESULT on_get_text(const ListBoxState& state, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int>(wParam);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!state.items.valid(index) || !buffer) return LB_ERR;
    const std::string& text = state.items.text(index);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT on_get_text_len(const ListBoxState& state, WPARAM wParam) {
    int index = static_cast<int>(wParam);
    return state.items.valid(index) ? static_cast<LRESULT>(state.items.text(index).size()) : LB_ERR;
}

LRESULT on_set_cur_sel(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    int index = static_cast<int>(wParam);
    if (index != -1 && !state.items.valid(index)) return LB_ERR;
    list_select(hwnd, state, index);
    return index == -1 ? LB_ERR : index;  // -1 clears the selection and still answers LB_ERR
}

LRESULT on_set_top_index(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    int index = static_cast<int>(wParam);
    if (!state.items.valid(index)) return LB_ERR;
    list_set_top(hwnd, state, index);
    return LB_OKAY;
}

LRESULT on_set_item_height(HWND hwnd, ListBoxState& state, LPARAM lParam) {
    int height = LOWORD(lParam);
    if (height <= 0 || height > 255) return LB_ERR;
    state.item_height = height;
    relayout(hwnd, state);
    return LB_OKAY;
}

LRESULT on_get_item_rect(HWND hwnd, const ListBoxState& state, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int>(wParam);
    RECT* rect = reinterpret_cast<RECT*>(lParam);
    if (!rect || !state.items.valid(index)) return LB_ERR;
    RECT area = list_items_rect(hwnd, state);
    int top = (index - state.top) * state.item_height;
    *rect = RECT{area.left, top, area.right, top + state.item_height};
    return LB_OKAY;
}

LRESULT on_find(const ListBoxState& state, WPARAM wParam, LPARAM lParam, bool exact) {
    int found = state.items.find(static_cast<int>(wParam), text_from(lParam), exact);
    return found < 0 ? LB_ERR : found;
}

LRESULT on_select_string(HWND hwnd, ListBoxState& state, WPARAM wParam, LPARAM lParam) {
    LRESULT found = on_find(state, wParam, lParam, false);
    if (found != LB_ERR) list_select(hwnd, state, static_cast<int>(found));
    return found;
}

LRESULT on_item_from_point(HWND hwnd, const ListBoxState& state, LPARAM lParam) {
    ItemAtPoint at = list_item_at(hwnd, state, point_from_lparam(lParam));
    return MAKELRESULT(at.index, at.outside ? 1 : 0);
}

LRESULT on_set_font(HWND hwnd, ListBoxState& state, WPARAM wParam, LPARAM lParam) {
    state.font = reinterpret_cast<HFONT>(wParam);
    measure_items(hwnd, state);
    fit_whole_items(hwnd, state);
    relayout(hwnd, state);
    if (!LOWORD(lParam)) ValidateRect(hwnd, nullptr);
    return 0;
}

// --- Scroll bar and wheel -----------------------------------------------------------------------

int scroll_target(HWND hwnd, const ListBoxState& state, int code) {
    int page = list_page(hwnd, state);
    switch (code) {
        case SB_LINEUP:
            return state.top - 1;
        case SB_LINEDOWN:
            return state.top + 1;
        case SB_PAGEUP:
            return state.top - page;
        case SB_PAGEDOWN:
            return state.top + page;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return state.items.count();
        default:
            return state.top;
    }
}

int thumb_track_pos(const ListBoxState& state) {
    SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    SendMessageA(state.scrollbar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.nTrackPos;
}

LRESULT on_vscroll(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    int code = LOWORD(wParam);
    bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    // The 16-bit position in wParam would cut long lists short; the track position is whole.
    list_set_top(hwnd, state, thumb ? thumb_track_pos(state) : scroll_target(hwnd, state, code));
    return 0;
}

LRESULT on_mouse_wheel(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    state.wheel_rest += GET_WHEEL_DELTA_WPARAM(wParam);
    int notches = state.wheel_rest / WHEEL_DELTA;
    state.wheel_rest -= notches * WHEEL_DELTA;
    if (notches != 0) list_set_top(hwnd, state, state.top - notches * kWheelLines);
    return 0;
}

// --- Painting -----------------------------------------------------------------------------------

// The parent may color the list through WM_CTLCOLORLISTBOX, as on the native platform; the drop-down
// form asks the combo box's parent.
HBRUSH background_brush(HWND hwnd, const ListBoxState& state, HDC hdc) {
    HWND asked = state.popup ? GetParent(state.notify) : state.notify;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    LRESULT brush =
        asked ? SendMessageA(asked, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd))
              : 0;
    return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_WINDOW);
}

RECT item_rect(const RECT& area, const ListBoxState& state, int index) {
    int top = area.top + (index - state.top) * state.item_height;
    return RECT{area.left, top, area.right, top + state.item_height};
}

void paint_item(HDC hdc, const ListBoxState& state, int index, const RECT& rect, COLORREF text_color) {
    bool selected = index == state.selection;
    if (selected) FillRect(hdc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
    RECT text = rect;
    text.left += kTextMargin;
    DrawTextA(hdc, state.items.text(index).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool shows_focus(const ListBoxState& state) {
    return state.focused && !state.popup && state.items.count() > 0;
}

void paint_items(HDC hdc, HWND hwnd, const ListBoxState& state, const RECT& area) {
    COLORREF text_color = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(hdc, TRANSPARENT);
    for (int index = state.top; index < state.items.count(); ++index) {
        RECT rect = item_rect(area, state, index);
        if (rect.top >= area.bottom) break;
        paint_item(hdc, state, index, rect, text_color);
    }
    if (shows_focus(state)) theme::paint_focus_rect(hdc, item_rect(area, state, state.caret));
}

void paint_list(HDC hdc, HWND hwnd, const ListBoxState& state) {
    RECT area = list_items_rect(hwnd, state);
    FillRect(hdc, &area, background_brush(hwnd, state, hdc));
    HGDIOBJ old = state.font ? SelectObject(hdc, state.font) : nullptr;
    paint_items(hdc, hwnd, state, area);
    if (old) SelectObject(hdc, old);
}

LRESULT on_paint(HWND hwnd, const ListBoxState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_list(hdc, hwnd, state);
    EndPaint(hwnd, &ps);
    return 0;
}

// --- Life ---------------------------------------------------------------------------------------

LRESULT on_create(HWND hwnd, ListBoxState& state) {
    measure_items(hwnd, state);
    fit_whole_items(hwnd, state);
    create_scrollbar(hwnd, state);
    return 0;
}

LRESULT on_size(HWND hwnd, ListBoxState& state) {
    relayout(hwnd, state);
    return 0;
}

}  // namespace

ListBoxState* list_state(HWND hwnd) {
    return control_state<ListBoxState>(hwnd);
}

LRESULT list_nc_create(HWND hwnd, WPARAM wParam, LPARAM lParam, bool popup) {
    return create_control_state<ListBoxState>(
        hwnd, wParam, lParam, [popup](ListBoxState& state, const CREATESTRUCTA& create) {
            state.style = static_cast<DWORD>(create.style);
            state.popup = popup;
            state.notify =
                popup && create.lpCreateParams ? static_cast<HWND>(create.lpCreateParams) : create.hwndParent;
        });
}

int list_page(HWND hwnd, const ListBoxState& state) {
    return page_items(client_of(hwnd).bottom, state.item_height);
}

RECT list_items_rect(HWND hwnd, const ListBoxState& state) {
    RECT area = client_of(hwnd);
    // The child's own flag: the drop-down form lays out while it is hidden itself.
    bool bar_shown = state.scrollbar && (GetWindowLongA(state.scrollbar, GWL_STYLE) & WS_VISIBLE);
    if (bar_shown) area.right = std::max(area.left, area.right - theme::kScrollBarWidth);
    return area;
}

ItemAtPoint list_item_at(HWND hwnd, const ListBoxState& state, POINT point) {
    RECT area = list_items_rect(hwnd, state);
    return item_at_point(point, area.right, area.bottom, state.top, state.item_height, state.items.count());
}

void list_set_top(HWND hwnd, ListBoxState& state, int top) {
    top = std::clamp(top, 0, max_top(state.items.count(), list_page(hwnd, state)));
    if (top == state.top) return;
    state.top = top;
    update_scrollbar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void list_select(HWND hwnd, ListBoxState& state, int index) {
    const int old = state.selection;
    state.selection = index;
    if (index >= 0) {
        state.caret = index;
        list_set_top(hwnd, state, top_to_show(index, state.top, list_page(hwnd, state)));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (old != index) accessible_selection_changed(hwnd, old, index);
}

namespace {

// The list's own messages (LB_*).
LRESULT list_message(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case LB_ADDSTRING:
            return on_add_string(hwnd, state, lParam);
        case LB_INSERTSTRING:
            return on_insert_string(hwnd, state, wParam, lParam);
        case LB_DELETESTRING:
            return on_delete_string(hwnd, state, wParam);
        case LB_RESETCONTENT:
            return on_reset_content(hwnd, state);
        case LB_GETCOUNT:
            return state.items.count();
        case LB_GETTEXT:
            return on_get_text(state, wParam, lParam);
        case LB_GETTEXTLEN:
            return on_get_text_len(state, wParam);
        case LB_SETCURSEL:
            return on_set_cur_sel(hwnd, state, wParam);
        case LB_GETCURSEL:
            return state.selection;
        case LB_SETTOPINDEX:
            return on_set_top_index(hwnd, state, wParam);
        case LB_GETTOPINDEX:
            return state.top;
        case LB_GETITEMHEIGHT:
            return state.item_height;
        case LB_SETITEMHEIGHT:
            return on_set_item_height(hwnd, state, lParam);
        case LB_GETITEMRECT:
            return on_get_item_rect(hwnd, state, wParam, lParam);
        case LB_FINDSTRING:
            return on_find(state, wParam, lParam, false);
        case LB_FINDSTRINGEXACT:
            return on_find(state, wParam, lParam, true);
        case LB_SELECTSTRING:
            return on_select_string(hwnd, state, wParam, lParam);
        case LB_ITEMFROMPOINT:
            return on_item_from_point(hwnd, state, lParam);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// One dispatch line per message, as in every control's window procedure.
LRESULT list_common(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            return on_create(hwnd, state);
        case WM_NCDESTROY:
            return destroy_control_state<ListBoxState>(hwnd, wParam, lParam);
        case WM_PAINT:
            return on_paint(hwnd, state);
        case WM_ERASEBKGND:
            return 1;  // painting fills the whole item area
        case WM_SIZE:
            return on_size(hwnd, state);
        case WM_ENABLE:
            return invalidate(hwnd);
        case WM_SETFONT:
            return on_set_font(hwnd, state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_VSCROLL:
            return on_vscroll(hwnd, state, wParam);
        case WM_MOUSEWHEEL:
            return on_mouse_wheel(hwnd, state, wParam);
        default:
            return list_message(hwnd, state, msg, wParam, lParam);
    }
}

}  // namespace plat::controls
