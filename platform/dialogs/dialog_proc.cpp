// The standard dialog class "#32770" and its window procedure, DefDlgProcA: the program's dialog
// procedure sees every message first; what it does not handle gets the dialog defaults here.
#include <windows.h>

#include "core/window_manager.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialogs.h"

namespace plat::dialogs {

DialogState* dialog_state(HWND dialog) {
    // Only windows of a dialog class with room for the record have one (window manager record:
    // the public API cannot tell the class's procedure from a subclass).
    Window* window = window_from_handle(dialog);
    if (!window || !window->cls || window->cls->proc != DefDlgProcA) return nullptr;
    if (window->extra.size() < static_cast<size_t>(kDialogExtraBytes)) return nullptr;
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, kStateOffset));
}

void set_dialog_state(HWND dialog, DialogState* state) {
    Window* window = window_from_handle(dialog);
    if (!window || window->extra.size() < static_cast<size_t>(kDialogExtraBytes)) return;
    SetWindowLongPtrA(dialog, kStateOffset, reinterpret_cast<LONG_PTR>(state));
}

namespace {

constexpr UINT kCtlColorMsgBox = 0x0132;  // the first of the WM_CTLCOLOR* messages

// Messages whose answer is the dialog procedure's return value itself rather than
// DWLP_MSGRESULT.
bool returns_proc_result(UINT msg) {
    return msg == WM_INITDIALOG || (msg >= kCtlColorMsgBox && msg <= WM_CTLCOLORSTATIC);
}

// --- Defaults ------------------------------------------------------------------------------

// Dialogs and their buttons and labels sit on the button face; edits and lists on the window
// color.
LRESULT default_ctlcolor(UINT msg, HDC hdc) {
    int background = (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
    if (msg == WM_CTLCOLORSCROLLBAR) background = COLOR_SCROLLBAR;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT on_erasebkgnd(HWND dialog, HDC hdc) {
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(hdc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

// The close box and Alt+F4 act as the Cancel button, unless that button is disabled.
LRESULT on_close(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
}

bool holds_focus(HWND dialog, HWND window) {
    return window && IsWindow(window) && IsChild(dialog, window);
}

// Leaving, the dialog remembers which control had the focus; coming back, it gives it back.
LRESULT on_activate(HWND dialog, DialogState* state, WPARAM wParam, LPARAM lParam) {
    HWND focus = GetFocus();
    if (LOWORD(wParam) == WA_INACTIVE) {
        if (state && holds_focus(dialog, focus)) state->saved_focus = focus;
        return 0;
    }
    if (holds_focus(dialog, focus)) return 0;
    if (state && holds_focus(dialog, state->saved_focus)) {
        SetFocus(state->saved_focus);
        return 0;
    }
    return DefWindowProcA(dialog, WM_ACTIVATE, wParam, lParam);
}

LRESULT on_setfocus(HWND dialog, DialogState* state) {
    if (state && holds_focus(dialog, state->saved_focus)) SetFocus(state->saved_focus);
    return 0;
}

// wParam names the control when lParam's low word is set; otherwise it asks for the next (0)
// or the previous tab stop.
LRESULT on_nextdlgctl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target && IsChild(dialog, target)) focus_control(dialog, target, true);
    return 0;
}

LRESULT on_setdefid(HWND dialog, DialogState* state, WPARAM wParam) {
    if (!state) return FALSE;
    state->default_id = static_cast<int>(wParam);
    update_default_button(dialog, GetFocus());
    return TRUE;
}

LRESULT on_getdefid(HWND dialog) {
    int id = default_button_id(dialog);
    return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

LRESULT on_setfont(DialogState* state, WPARAM wParam) {
    if (state) state->font = reinterpret_cast<HFONT>(wParam);
    return 0;
}

LRESULT default_dialog_message(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = dialog_state(dialog);
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;  // no dialog procedure: focus the first tab stop
        case WM_CLOSE:
            return on_close(dialog);
        case WM_ACTIVATE:
            return on_activate(dialog, state, wParam, lParam);
        case WM_SETFOCUS:
            return on_setfocus(dialog, state);
        case WM_NEXTDLGCTL:
            return on_nextdlgctl(dialog, wParam, lParam);
        case DM_GETDEFID:
            return on_getdefid(dialog);
        case DM_SETDEFID:
            return on_setdefid(dialog, state, wParam);
        case WM_GETDLGCODE:
            return 0;
        case WM_ERASEBKGND:
            return on_erasebkgnd(dialog, reinterpret_cast<HDC>(wParam));
        case WM_SETFONT:
            return on_setfont(state, wParam);
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case kCtlColorMsgBox:
            [[fallthrough]];
        case WM_CTLCOLOREDIT:
            [[fallthrough]];
        case WM_CTLCOLORLISTBOX:
            [[fallthrough]];
        case WM_CTLCOLORBTN:
            [[fallthrough]];
        case WM_CTLCOLORDLG:
            [[fallthrough]];
        case WM_CTLCOLORSCROLLBAR:
            [[fallthrough]];
        case WM_CTLCOLORSTATIC:
            return default_ctlcolor(msg, reinterpret_cast<HDC>(wParam));
        default:
            return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace

void register_dialog_class() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = kDialogExtraBytes;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32770";
    register_system_class(wc);
}

}  // namespace plat::dialogs

using namespace plat::dialogs;

// The dialog procedure answers first. A nonzero return means it handled the message; the answer
// is then its return value for the few messages that return a handle or a flag, and
// DWLP_MSGRESULT for everything else.
extern "C" LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!is_window_or_fail(dialog)) return 0;
    // The record belongs to whoever made the dialog; it is forgotten whatever the procedure does.
    if (msg == WM_NCDESTROY && dialog_state(dialog)) set_dialog_state(dialog, nullptr);
    DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (proc) {
        INT_PTR handled = proc(dialog, msg, wParam, lParam);
        if (returns_proc_result(msg)) {
            if (handled || msg == WM_INITDIALOG) return handled;
        } else if (handled) {
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog)) return 0;
    }
    return default_dialog_message(dialog, msg, wParam, lParam);
}
