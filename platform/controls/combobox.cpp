// The "ComboBox" control, drop-down form (CBS_DROPDOWN): an "Edit" child as the selection field,
// a drop button it paints itself, and a "ComboLBox" popup list (combobox_dropdown.cpp) that it
// fills and queries with LB_ messages. Its window is only the field's height; the height given
// at creation is kept as the dropped height of field and list together.
//
// With the "Edit" control: the edit sends its parent the usual EN_ notifications, which become
// CBN_ ones here; the combo box puts a key filter in front of the edit's procedure for its keys;
// and the edit forwards WM_GETDLGCODE to a parent of class "ComboBox", ORing the answer into its
// own, so that while the list is dropped Return and Escape stay with the combo box instead of
// pressing the dialog's buttons (combobox_dropdown.cpp has the details).
//
// Sections: life; CB_ messages; mouse, focus and edit notifications; painting; shared helpers;
// window procedure.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "controls/combo_list.h"
#include "controls/combobox_geometry.h"
#include "controls/combobox_internal.h"
#include "controls/control_helpers.h"
#include "controls/control_notify.h"
#include "controls/control_procs.h"
#include "controls/control_state.h"
#include "core/rect_math.h"
#include "theme/theme.h"

namespace plat::controls {

namespace {

// A drop-down list box (CBS_DROPDOWNLIST) has no edit: it shows the chosen item itself and all
// of its field drops the list.
bool is_drop_list(DWORD style) {
    return (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
}

ComboParts parts_of(HWND hwnd, const ComboState& state) {
    return combo_parts(client_of(hwnd).right, state.field_height);
}

LRESULT to_list(const ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    return state.list ? SendMessageA(state.list, msg, wParam, lParam) : CB_ERR;
}

std::string item_text(const ComboState& state, int index) {
    auto length = static_cast<int>(to_list(state, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    to_list(state, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// --- Life ---------------------------------------------------------------------------------------

// One layout for the children: the edit fills the field left of the button.
void layout(HWND hwnd, const ComboState& state) {
    if (!state.edit) return;
    RECT edit = parts_of(hwnd, state).edit;
    MoveWindow(state.edit, edit.left, edit.top, edit.right - edit.left, edit.bottom - edit.top, TRUE);
}

// The window stays the field's height; SetWindowPos calls asking for more set the dropped height.
void fit_to_field(HWND hwnd, ComboState& state) {
    RECT rect{0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, state.field_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void measure_field(HWND hwnd, ComboState& state) {
    int height = font_height(hwnd, state.font);
    if (height > 0) state.field_height = combo_field_height(height);
}

HWND create_list(HWND hwnd, const ComboState& state) {
    DWORD style = WS_POPUP | WS_BORDER | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | (state.style & WS_VSCROLL);
    if (state.style & CBS_SORT) style |= LBS_SORT;
    // The list reports to the combo box named by its creation parameter.
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", style, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                           hwnd);
}

HWND create_edit(HWND hwnd, const ComboState& state) {
    if (is_drop_list(state.style)) return nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (state.style & CBS_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
    auto id = reinterpret_cast<HMENU>(static_cast<uintptr_t>(kComboEditId));
    return CreateWindowExA(0, "Edit", "", style, 0, 0, 0, 0, hwnd, id, nullptr, nullptr);
}

void init_state(ComboState& state, const CREATESTRUCTA& create) {
    state.style = static_cast<DWORD>(create.style);
    state.dropped_height = create.cy;
}

LRESULT on_create(HWND hwnd, ComboState& state) {
    measure_field(hwnd, state);
    state.list = create_list(hwnd, state);
    state.edit = create_edit(hwnd, state);  // null until an "Edit" class is registered
    combo_filter_edit_keys(state);
    fit_to_field(hwnd, state);
    layout(hwnd, state);
    return 0;
}

LRESULT on_destroy(HWND hwnd, ComboState& state) {
    // The list is a top-level window of its own, so it does not go with the combo's children.
    if (state.list) DestroyWindow(state.list);
    state.list = nullptr;
    return 0;
}

LRESULT on_window_pos_changing(ComboState& state, WINDOWPOS* pos) {
    if (!pos || (pos->flags & SWP_NOSIZE) || pos->cy == state.field_height) return 0;
    state.dropped_height = pos->cy;
    pos->cy = state.field_height;
    return 0;
}

LRESULT on_size(HWND hwnd, const ComboState& state) {
    layout(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT on_set_font(HWND hwnd, ComboState& state, WPARAM wParam, LPARAM lParam) {
    state.font = reinterpret_cast<HFONT>(wParam);
    measure_field(hwnd, state);
    if (state.edit) SendMessageA(state.edit, WM_SETFONT, wParam, lParam);
    if (state.list) SendMessageA(state.list, WM_SETFONT, wParam, lParam);
    fit_to_field(hwnd, state);
    layout(hwnd, state);
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// --- CB_ messages -------------------------------------------------------------------------------

LRESULT on_set_cur_sel(HWND hwnd, ComboState& state, WPARAM wParam) {
    auto index = static_cast<int>(wParam);
    LRESULT result = to_list(state, LB_SETCURSEL, wParam, 0);
    if (result == LB_ERR && index != -1) return CB_ERR;
    combo_select(hwnd, state, index);
    return result;
}

LRESULT on_select_string(HWND hwnd, ComboState& state, WPARAM wParam, LPARAM lParam) {
    LRESULT found = to_list(state, LB_FINDSTRING, wParam, lParam);
    if (found < 0) return CB_ERR;
    combo_select(hwnd, state, static_cast<int>(found));
    return found;
}

LRESULT on_reset_content(HWND hwnd, ComboState& state) {
    to_list(state, LB_RESETCONTENT, 0, 0);
    combo_set_text(hwnd, state, "");
    return CB_OKAY;
}

LRESULT on_show_dropdown(HWND hwnd, ComboState& state, WPARAM show) {
    if (show)
        combo_drop(hwnd, state, false);
    else
        combo_close(hwnd, state, false);
    return TRUE;
}

LRESULT on_get_dropped_rect(HWND hwnd, const ComboState& state, RECT* rect) {
    if (!rect) return CB_ERR;
    GetWindowRect(hwnd, rect);
    rect->bottom = rect->top + std::max(state.dropped_height, state.field_height);
    return TRUE;
}

LRESULT on_get_item_height(const ComboState& state, WPARAM wParam) {
    // -1 asks for the selection field: the edit's height inside the field.
    if (static_cast<int>(wParam) == -1) return state.field_height - 2 * (kComboEdge + kComboEditMargin);
    return to_list(state, LB_GETITEMHEIGHT, 0, 0);
}

LRESULT to_edit(const ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    return state.edit ? SendMessageA(state.edit, msg, wParam, lParam) : CB_ERR;
}

LRESULT on_limit_text(const ComboState& state, WPARAM limit) {
    to_edit(state, EM_LIMITTEXT, limit, 0);
    return TRUE;
}

LRESULT on_set_edit_sel(const ComboState& state, LPARAM lParam) {
    // Each half is a signed 16-bit index; -1 as the start removes the selection, as the end selects to the end.
    auto start = static_cast<short>(LOWORD(lParam));
    auto end = static_cast<short>(HIWORD(lParam));
    if (!state.edit) return CB_ERR;
    to_edit(state, EM_SETSEL, static_cast<WPARAM>(static_cast<int>(start)), static_cast<LPARAM>(end));
    return TRUE;
}

// --- Mouse, focus and edit notifications --------------------------------------------------------

LRESULT on_button_down(HWND hwnd, ComboState& state, LPARAM lParam) {
    POINT point = point_from_lparam(lParam);
    // A box that has the focus keeps it: taking it again would tell the parent it was lost.
    if (!state.focused) SetFocus(hwnd);
    bool on_button = rect_contains(parts_of(hwnd, state).button, point) || is_drop_list(state.style);
    if (!on_button) return 0;
    if (state.dropped) {
        combo_close(hwnd, state, false);
        return 0;
    }
    state.button.press();
    combo_drop(hwnd, state, true);
    return 0;
}

LRESULT on_list_released(HWND hwnd, ComboState& state) {
    state.button.cancel();
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT on_list_picked(HWND hwnd, ComboState& state, WPARAM index) {
    to_list(state, LB_SETCURSEL, index, 0);
    combo_close(hwnd, state, true);
    return 0;
}

LRESULT on_list_cancelled(HWND hwnd, ComboState& state) {
    combo_close(hwnd, state, false);
    return 0;
}

void focus_changed(HWND hwnd, ComboState& state, bool focused) {
    if (state.focused == focused) return;
    state.focused = focused;
    if (!focused) combo_close(hwnd, state, false);
    combo_notify(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Typing goes to the edit: the combo box passes the focus on, even when told directly, and
// selects the edit's text so that what the user types replaces it.
LRESULT on_set_focus(HWND hwnd, ComboState& state) {
    if (state.edit) {
        SetFocus(state.edit);
        SendMessageA(state.edit, EM_SETSEL, 0, -1);
        return 0;
    }
    focus_changed(hwnd, state, true);
    // Sent directly, the message has not moved the focus yet; the SetFocus below comes back here.
    if (GetFocus() != hwnd && !state.taking_focus) {
        state.taking_focus = true;
        SetFocus(hwnd);
        state.taking_focus = false;
    }
    return 0;
}

LRESULT on_kill_focus(HWND hwnd, ComboState& state, WPARAM next) {
    if (state.edit && reinterpret_cast<HWND>(next) == state.edit) return 0;
    focus_changed(hwnd, state, false);
    return 0;
}

LRESULT on_edit_command(HWND hwnd, ComboState& state, int code) {
    switch (code) {
        case EN_SETFOCUS:
            focus_changed(hwnd, state, true);
            break;
        case EN_KILLFOCUS:
            focus_changed(hwnd, state, false);
            break;
        case EN_CHANGE:
            if (!state.setting_text) combo_notify(hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!state.setting_text) combo_notify(hwnd, CBN_EDITUPDATE);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT on_command(HWND hwnd, ComboState& state, WPARAM wParam, LPARAM lParam) {
    if (!state.edit || reinterpret_cast<HWND>(lParam) != state.edit) return 0;
    return on_edit_command(hwnd, state, HIWORD(wParam));
}

LRESULT on_key(HWND hwnd, ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (combo_key(hwnd, state, msg, wParam)) return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT on_text(HWND hwnd, const ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (state.edit) return SendMessageA(state.edit, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT on_set_text(HWND hwnd, ComboState& state, LPARAM lParam) {
    // The text goes into the field only; no item is selected by it.
    combo_set_text(hwnd, state, reinterpret_cast<const char*>(lParam));
    return TRUE;
}

LRESULT on_enable(HWND hwnd, const ComboState& state, WPARAM enabled) {
    if (state.edit) EnableWindow(state.edit, enabled ? TRUE : FALSE);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// --- Painting -----------------------------------------------------------------------------------

theme::PushState button_look(HWND hwnd, const ComboState& state) {
    if (!IsWindowEnabled(hwnd)) return theme::PushState::Disabled;
    return state.button.looks_pressed() ? theme::PushState::Pressed : theme::PushState::Normal;
}

// Without an edit the combo box shows the field's text itself; a focused drop-down list box shows
// it selected, as natively.
void paint_own_text(HDC hdc, HWND hwnd, const ComboState& state, RECT rect) {
    std::string text = combo_text(hwnd, state);
    bool selected = state.focused && !state.dropped && is_drop_list(state.style);
    if (selected) FillRect(hdc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    HGDIOBJ old = state.font ? SelectObject(hdc, state.font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    int color = !IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    SetTextColor(hdc, GetSysColor(color));
    RECT text_rect = rect;
    text_rect.left += 1;
    DrawTextA(hdc, text.c_str(), -1, &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old) SelectObject(hdc, old);
    if (selected) theme::paint_focus_rect(hdc, rect);
}

void paint_combo(HDC hdc, HWND hwnd, const ComboState& state) {
    ComboParts parts = parts_of(hwnd, state);
    int background = IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE;
    FillRect(hdc, &parts.field, GetSysColorBrush(background));
    theme::paint_client_edge(hdc, parts.field);
    if (!state.edit) paint_own_text(hdc, hwnd, state, parts.edit);
    if (!IsRectEmpty(&parts.button))
        theme::paint_arrow_button(hdc, parts.button, theme::Arrow::Down, button_look(hwnd, state));
}

LRESULT on_paint(HWND hwnd, const ComboState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_combo(hdc, hwnd, state);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

// --- Shared with combobox_dropdown.cpp ------------------------------------------------------------

ComboState* combo_state(HWND hwnd) {
    return control_state<ComboState>(hwnd);
}

void combo_notify(HWND hwnd, int code) {
    send_notification(GetParent(hwnd), hwnd, code);
}

void combo_set_text(HWND hwnd, ComboState& state, const char* text) {
    state.setting_text = true;
    if (state.edit)
        SetWindowTextA(state.edit, text ? text : "");
    else
        DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    state.setting_text = false;
    if (!state.edit) InvalidateRect(hwnd, nullptr, FALSE);
}

std::string combo_text(HWND hwnd, const ComboState& state) {
    HWND holder = state.edit ? state.edit : hwnd;
    int length = GetWindowTextLengthA(holder);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = state.edit ? GetWindowTextA(holder, text.data(), length + 1)
                            : static_cast<int>(DefWindowProcA(hwnd, WM_GETTEXT, static_cast<WPARAM>(length) + 1,
                                                              reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void combo_select(HWND hwnd, ComboState& state, int index) {
    to_list(state, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    combo_set_text(hwnd, state, index >= 0 ? item_text(state, index).c_str() : "");
    if (state.edit) SendMessageA(state.edit, EM_SETSEL, 0, -1);
}

namespace {

// The combo box messages that are the list's own, passed on as they are.
struct ListMessage {
    UINT combo, list;
};
constexpr ListMessage kListMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},     {CB_INSERTSTRING, LB_INSERTSTRING}, {CB_DELETESTRING, LB_DELETESTRING},
    {CB_GETCOUNT, LB_GETCOUNT},       {CB_GETCURSEL, LB_GETCURSEL},       {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN}, {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETTOPINDEX, LB_GETTOPINDEX}, {CB_SETTOPINDEX, LB_SETTOPINDEX},
};

UINT list_message_for(UINT msg) {
    for (const ListMessage& m : kListMessages)
        if (m.combo == msg) return m.list;
    return 0;
}

// The CB_ messages the combo box answers itself, and what its list tells it.
LRESULT combo_message(HWND hwnd, ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (const UINT list_msg = list_message_for(msg)) return to_list(state, list_msg, wParam, lParam);
    switch (msg) {
        case kComboListPicked:
            return on_list_picked(hwnd, state, wParam);
        case kComboListCancelled:
            return on_list_cancelled(hwnd, state);
        case kComboListReleased:
            return on_list_released(hwnd, state);
        case kComboListHover:
            return 0;
        case kComboGetList:
            return reinterpret_cast<LRESULT>(state.list);
        case kComboChoose:
            return combo_choose(hwnd, state, static_cast<int>(wParam)) ? TRUE : FALSE;
        case CB_RESETCONTENT:
            return on_reset_content(hwnd, state);
        case CB_SETCURSEL:
            return on_set_cur_sel(hwnd, state, wParam);
        case CB_SELECTSTRING:
            return on_select_string(hwnd, state, wParam, lParam);
        case CB_SHOWDROPDOWN:
            return on_show_dropdown(hwnd, state, wParam);
        case CB_GETDROPPEDSTATE:
            return state.dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT:
            return on_get_dropped_rect(hwnd, state, reinterpret_cast<RECT*>(lParam));
        case CB_GETITEMHEIGHT:
            return on_get_item_height(state, wParam);
        case CB_LIMITTEXT:
            return on_limit_text(state, wParam);
        case CB_GETEDITSEL:
            return to_edit(state, EM_GETSEL, wParam, lParam);
        case CB_SETEDITSEL:
            return on_set_edit_sel(state, lParam);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK combobox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return create_control_state<ComboState>(hwnd, wParam, lParam, init_state);
    ComboState* state = combo_state(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            return on_create(hwnd, *state);
        case WM_DESTROY:
            return on_destroy(hwnd, *state);
        case WM_NCDESTROY:
            return destroy_control_state<ComboState>(hwnd, wParam, lParam);
        case WM_WINDOWPOSCHANGING:
            return on_window_pos_changing(*state, reinterpret_cast<WINDOWPOS*>(lParam));
        case WM_SIZE:
            return on_size(hwnd, *state);
        case WM_PAINT:
            return on_paint(hwnd, *state);
        case WM_ERASEBKGND:
            return 1;  // painting fills the field
        case WM_ENABLE:
            return on_enable(hwnd, *state, wParam);
        case WM_SETFONT:
            return on_set_font(hwnd, *state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->font);
        case WM_SETTEXT:
            return on_set_text(hwnd, *state, lParam);
        case WM_GETTEXT:
            return on_text(hwnd, *state, msg, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return on_text(hwnd, *state, msg, wParam, lParam);
        case WM_SETFOCUS:
            return on_set_focus(hwnd, *state);
        case WM_KILLFOCUS:
            return on_kill_focus(hwnd, *state, wParam);
        case WM_COMMAND:
            return on_command(hwnd, *state, wParam, lParam);
        case WM_GETDLGCODE:
            return combo_dialog_code(*state, reinterpret_cast<const MSG*>(lParam));
        case WM_KEYDOWN:
            return on_key(hwnd, *state, msg, wParam, lParam);
        case WM_SYSKEYDOWN:
            return on_key(hwnd, *state, msg, wParam, lParam);
        case WM_LBUTTONDOWN:
            return on_button_down(hwnd, *state, lParam);
        case WM_LBUTTONDBLCLK:
            return on_button_down(hwnd, *state, lParam);
        case WM_MOUSEWHEEL:
            return combo_wheel(hwnd, *state, wParam, lParam);
        default:
            return combo_message(hwnd, *state, msg, wParam, lParam);
    }
}

}  // namespace plat::controls
