// The dialog keyboard, once for every dialog: Tab and Shift+Tab walk the tab stops, the arrows
// walk a group, Enter is the default button (or the focused push button) and Escape is Cancel.
// The focused control keeps any of these keys it claims through WM_GETDLGCODE.
//
//   key          unless the control answers          action
//   Tab          DLGC_WANTTAB, DLGC_WANTMESSAGE      focus the next (Shift: previous) tab stop
//   arrows       DLGC_WANTARROWS, DLGC_WANTMESSAGE   focus the next / previous item of the group
//   Enter        DLGC_WANTMESSAGE                    WM_COMMAND for the focused push button, else
//                                                    for DM_GETDEFID's id, else for IDOK
//   Escape       DLGC_WANTMESSAGE                    WM_COMMAND IDCANCEL
#include <windows.h>

#include "dialogs/dialog_focus.h"
#include "dialogs/dialog_state.h"

namespace plat::dialogs {

namespace {

bool shift_down() {
    return GetKeyState(VK_SHIFT) < 0;
}

void send_command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A command for a disabled button is refused with a beep, as a click on it would be.
void press_button_by_id(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    send_command(dialog, id, control);
}

bool on_tab(HWND dialog, HWND focus) {
    HWND next = next_tab_stop(dialog, focus, shift_down());
    if (next) focus_control(dialog, next, true);
    return true;
}

bool on_arrow(HWND dialog, HWND focus, bool previous) {
    HWND next = next_group_item(dialog, focus, previous);
    if (next) focus_control(dialog, next, false);
    return true;
}

int default_id_or_ok(HWND dialog) {
    LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

bool on_enter(HWND dialog, HWND focus, LRESULT code) {
    HWND focused = dialog_child_holding(dialog, focus);
    if (focused && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focused)) send_command(dialog, GetDlgCtrlID(focused), focused);
        return true;
    }
    press_button_by_id(dialog, default_id_or_ok(dialog));
    return true;
}

bool on_escape(HWND dialog) {
    press_button_by_id(dialog, IDCANCEL);
    return true;
}

// Returns true when the dialog manager took the key.
bool handle_key(HWND dialog, const MSG& msg) {
    LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTMESSAGE) return false;
    switch (msg.wParam) {
        case VK_TAB:
            return !(code & DLGC_WANTTAB) && on_tab(dialog, msg.hwnd);
        case VK_LEFT:
            [[fallthrough]];
        case VK_UP:
            return !(code & DLGC_WANTARROWS) && on_arrow(dialog, msg.hwnd, true);
        case VK_RIGHT:
            [[fallthrough]];
        case VK_DOWN:
            return !(code & DLGC_WANTARROWS) && on_arrow(dialog, msg.hwnd, false);
        case VK_RETURN:
            return on_enter(dialog, msg.hwnd, code);
        case VK_ESCAPE:
            return on_escape(dialog);
        default:
            return false;
    }
}

// The characters of the keys above never reach a control that did not claim them.
bool swallow_char(const MSG& msg) {
    if (msg.wParam != '\t' && msg.wParam != '\r' && msg.wParam != '\n' && msg.wParam != 0x1B) return false;
    LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTCHARS)) return false;
    return !(msg.wParam == '\t' && (code & DLGC_WANTTAB));
}

// A click can move the focus to a push button; the default look follows it.
void follow_focus(HWND dialog) {
    DialogState* state = dialog_state(dialog);
    HWND focus = GetFocus();
    if (!state || state->tracked_focus == focus) return;
    state->tracked_focus = focus;
    if (focus && IsChild(dialog, focus)) update_default_button(dialog, focus);
}

}  // namespace

}  // namespace plat::dialogs

using namespace plat::dialogs;

extern "C" BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!is_window_or_fail(dialog) || !msg) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    follow_focus(dialog);
    bool taken =
        (msg->message == WM_KEYDOWN && handle_key(dialog, *msg)) || (msg->message == WM_CHAR && swallow_char(*msg));
    if (!taken) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
    if (IsWindow(dialog)) follow_focus(dialog);
    return TRUE;
}
