// Finding a dialog's controls by id, and the shorthands that act on one.
#include <windows.h>

#include "dialogs/dialog_state.h"

using plat::dialogs::is_window_or_fail;

extern "C" HWND WINAPI GetDlgItem(HWND dialog, int id) {
    if (!is_window_or_fail(dialog)) return nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Template ids are 16-bit: -1 and 0xFFFF name the same control.
        if (static_cast<WORD>(GetWindowLongPtrA(child, GWLP_ID)) == static_cast<WORD>(id)) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

extern "C" int WINAPI GetDlgCtrlID(HWND hwnd) {
    if (!is_window_or_fail(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    return static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_ID));
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

extern "C" UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount) {
    if (buffer && maxCount > 0) buffer[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    return static_cast<UINT>(GetWindowTextA(control, buffer, maxCount));
}

extern "C" LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, msg, wParam, lParam) : 0;
}
