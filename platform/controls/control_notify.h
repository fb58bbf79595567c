// How a control reports to its parent: WM_COMMAND with (its id, the code) and its own handle.
#pragma once

#include <windows.h>

namespace plat::controls {

inline void send_notification(HWND to, HWND control, int code) {
    SendMessageA(to, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// A control without a parent has no one to tell.
inline void notify_parent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (parent) send_notification(parent, control, code);
}

}  // namespace plat::controls
