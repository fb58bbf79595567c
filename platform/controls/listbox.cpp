// The "ListBox" control: a single-selection list with the LB_ messages (listbox_core.cpp), mouse
// and keyboard selection, and LBN_ notifications to the parent.
#include <windows.h>

#include <string>
#include "controls/control_notify.h"
#include "controls/control_procs.h"

#include "controls/listbox_internal.h"

namespace plat::controls {

namespace {

// The list tells `state.notify`, which is not always its parent.
void notify_parent(HWND hwnd, const ListBoxState& state, int code) {
    send_notification(state.notify, hwnd, code);
}

// Selection changes made by the user are told to the parent; LB_SETCURSEL ones are not.
void user_select(HWND hwnd, ListBoxState& state, int index) {
    if (index < 0 || index == state.selection) return;
    list_select(hwnd, state, index);
    if (state.style & LBS_NOTIFY) notify_parent(hwnd, state, LBN_SELCHANGE);
}

LRESULT on_button_down(HWND hwnd, ListBoxState& state, POINT point) {
    SetFocus(hwnd);
    ItemAtPoint at = list_item_at(hwnd, state, point);
    if (at.outside) return 0;
    state.selecting = true;
    SetCapture(hwnd);
    user_select(hwnd, state, at.index);
    return 0;
}

LRESULT on_double_click(HWND hwnd, ListBoxState& state, POINT point) {
    on_button_down(hwnd, state, point);
    bool on_item = !list_item_at(hwnd, state, point).outside;
    if (on_item && (state.style & LBS_NOTIFY)) notify_parent(hwnd, state, LBN_DBLCLK);
    return 0;
}

// While the button is held the selection follows the pointer, scrolling when it leaves the list.
LRESULT on_mouse_move(HWND hwnd, ListBoxState& state, POINT point) {
    if (state.selecting) user_select(hwnd, state, list_item_at(hwnd, state, point).index);
    return 0;
}

LRESULT on_button_up(ListBoxState& state) {
    if (!state.selecting) return 0;
    state.selecting = false;
    ReleaseCapture();
    return 0;
}

LRESULT on_capture_changed(ListBoxState& state) {
    state.selecting = false;
    return 0;
}

LRESULT on_key_down(HWND hwnd, ListBoxState& state, WPARAM vk) {
    int current = state.selection >= 0 ? state.selection : -1;
    user_select(hwnd, state, navigate(static_cast<UINT>(vk), current, state.items.count(), list_page(hwnd, state)));
    return 0;
}

// A typed character selects the next item that begins with it.
LRESULT on_char(HWND hwnd, ListBoxState& state, WPARAM ch) {
    if (ch < ' ') return 0;
    std::string prefix(1, static_cast<char>(ch));
    user_select(hwnd, state, state.items.find(state.selection, prefix, false));
    return 0;
}

LRESULT on_focus(HWND hwnd, ListBoxState& state, bool focused) {
    state.focused = focused;
    InvalidateRect(hwnd, nullptr, FALSE);
    notify_parent(hwnd, state, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

}  // namespace

LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return list_nc_create(hwnd, wParam, lParam, false);
    ListBoxState* state = list_state(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_LBUTTONDOWN:
            return on_button_down(hwnd, *state, point_from_lparam(lParam));
        case WM_LBUTTONDBLCLK:
            return on_double_click(hwnd, *state, point_from_lparam(lParam));
        case WM_MOUSEMOVE:
            return on_mouse_move(hwnd, *state, point_from_lparam(lParam));
        case WM_LBUTTONUP:
            return on_button_up(*state);
        case WM_CAPTURECHANGED:
            return on_capture_changed(*state);
        case WM_KEYDOWN:
            return on_key_down(hwnd, *state, wParam);
        case WM_CHAR:
            return on_char(hwnd, *state, wParam);
        case WM_SETFOCUS:
            return on_focus(hwnd, *state, true);
        case WM_KILLFOCUS:
            return on_focus(hwnd, *state, false);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return list_common(hwnd, *state, msg, wParam, lParam);
    }
}

}  // namespace plat::controls
