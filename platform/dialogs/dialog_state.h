// What the parts of the dialog manager share: the per-dialog record kept behind the documented
// DWLP_ slots of the dialog's window extra, and the focus and default-button rules that both the
// dialog procedure and the keyboard handling apply.
#pragma once

#include <windows.h>

namespace plat::dialogs {

// Entry points check their window handles the same way: one that names no window fails with
// ERROR_INVALID_WINDOW_HANDLE.
inline bool is_window_or_fail(HWND hwnd) {
    if (IsWindow(hwnd)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// The window extra of "#32770": the three documented slots, then a pointer to the record below.
constexpr int kStateOffset = static_cast<int>(DWLP_USER + sizeof(LONG_PTR));
constexpr int kDialogExtraBytes = kStateOffset + static_cast<int>(sizeof(void*));

struct DialogState {
    HFONT font = nullptr;          // the template's font (the dialog owns it), or null for the system font
    SIZE base_units{0, 0};         // horizontal and vertical dialog base units in pixels
    HWND saved_focus = nullptr;    // the control that had the focus when the dialog was deactivated
    HWND tracked_focus = nullptr;  // the focus the default button last followed
    int default_id = 0;            // DM_SETDEFID; 0 until the dialog manager or the program sets one
    HWND owner = nullptr;
    bool owner_disabled = false;  // the modal loop disabled the owner and must enable it again
    bool ended = false;
    INT_PTR result = 0;
};

// The record of a dialog window, or null for windows that are not (or no longer) dialogs.
DialogState* dialog_state(HWND dialog);
void set_dialog_state(HWND dialog, DialogState* state);

// The direct child of `dialog` that is or holds `window`, or null.
HWND dialog_child_holding(HWND dialog, HWND window);
// Moves the focus to a control as the dialog manager does: selects all of an edit's text when
// asked to, and lets the default push button follow the focus.
void focus_control(HWND dialog, HWND control, bool select_all);
// Gives the default look to the focused push button, or else to the dialog's default button.
void update_default_button(HWND dialog, HWND focus);
// DM_GETDEFID's id, or 0 when the dialog has no default button.
int default_button_id(HWND dialog);

}  // namespace plat::dialogs
