// Moving the focus inside a dialog: the tab order (the controls in template order, which is
// their z-order), groups for the arrow keys, and the default push button that follows the focus.
//
// Default button rules: while a push button has the focus it is drawn as the default button and
// Enter clicks it; while any other control has the focus the dialog's default button (DM_GETDEFID,
// at first the template's BS_DEFPUSHBUTTON) is drawn as the default.
#include <windows.h>

#include <vector>

#include "dialogs/dialog_focus.h"
#include "dialogs/dialog_state.h"

namespace plat::dialogs {

namespace {

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool can_take_focus(HWND hwnd) {
    DWORD style = style_of(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool is_tab_stop(HWND hwnd) {
    return can_take_focus(hwnd) && (style_of(hwnd) & WS_TABSTOP);
}

std::vector<HWND> controls_of(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    return controls;
}

int index_of(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) return static_cast<int>(i);
    }
    return -1;
}

bool is_push_button(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

LRESULT dialog_code(HWND control) {
    return control ? SendMessageA(control, WM_GETDLGCODE, 0, 0) : 0;
}

void set_button_type(HWND button, DWORD type) {
    DWORD own_bits = style_of(button) & 0xFFFFu & ~static_cast<DWORD>(BS_TYPEMASK);
    SendMessageA(button, BM_SETSTYLE, own_bits | type, TRUE);
}

void select_all_if_edit(HWND window) {
    if (window && (dialog_code(window) & DLGC_HASSETSEL)) SendMessageA(window, EM_SETSEL, 0, -1);
}

}  // namespace

HWND dialog_child_holding(HWND dialog, HWND window) {
    while (window && IsWindow(window) && (style_of(window) & WS_CHILD)) {
        HWND parent = GetParent(window);
        if (parent == dialog) return window;
        window = parent;
    }
    return nullptr;
}

HWND next_tab_stop(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> controls = controls_of(dialog);
    int count = static_cast<int>(controls.size());
    int start = index_of(controls, dialog_child_holding(dialog, control));
    if (start < 0) start = previous ? 0 : count - 1;  // so the first step lands on an end
    for (int step = 1; step <= count; ++step) {
        int i = ((start + (previous ? -step : step)) % count + count) % count;
        if (is_tab_stop(controls[static_cast<size_t>(i)])) return controls[static_cast<size_t>(i)];
    }
    return nullptr;
}

// A group runs from a control with WS_GROUP up to the next one; the first controls before any
// WS_GROUP make a group of their own.
HWND next_group_item(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> controls = controls_of(dialog);
    int at = index_of(controls, dialog_child_holding(dialog, control));
    if (at < 0) return nullptr;
    int begin = at;
    while (begin > 0 && !(style_of(controls[static_cast<size_t>(begin)]) & WS_GROUP))
        --begin;
    int end = at + 1;
    while (end < static_cast<int>(controls.size()) && !(style_of(controls[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    int size = end - begin;
    for (int step = 1; step < size; ++step) {
        int i = begin + ((at - begin + (previous ? -step : step)) % size + size) % size;
        HWND candidate = controls[static_cast<size_t>(i)];
        if (can_take_focus(candidate) && !(dialog_code(candidate) & DLGC_STATIC)) return candidate;
    }
    return nullptr;
}

int default_button_id(HWND dialog) {
    DialogState* state = dialog_state(dialog);
    return state ? state->default_id : 0;
}

void update_default_button(HWND dialog, HWND focus) {
    HWND focused = dialog_child_holding(dialog, focus);
    HWND target = is_push_button(dialog_code(focused)) ? focused : nullptr;
    if (!target && default_button_id(dialog)) target = GetDlgItem(dialog, default_button_id(dialog));
    for (HWND control : controls_of(dialog)) {
        LRESULT code = dialog_code(control);
        if ((code & DLGC_DEFPUSHBUTTON) && control != target) set_button_type(control, BS_PUSHBUTTON);
        if ((code & DLGC_UNDEFPUSHBUTTON) && control == target) set_button_type(control, BS_DEFPUSHBUTTON);
    }
}

// A combo box passes the focus on to its edit field, so the window that ends up with the focus
// is asked too.
void focus_control(HWND dialog, HWND control, bool select_all) {
    if (!control) return;
    SetFocus(control);
    HWND focus = GetFocus();
    if (select_all) {
        select_all_if_edit(control);
        if (focus != control && IsChild(control, focus)) select_all_if_edit(focus);
    }
    update_default_button(dialog, focus);
}

}  // namespace plat::dialogs

using namespace plat::dialogs;

extern "C" HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!is_window_or_fail(dialog)) return nullptr;
    if (control && !IsChild(dialog, control)) return nullptr;
    HWND next = next_tab_stop(dialog, control, previous != FALSE);
    return next ? next : control;
}
