// The size handler: lays the children out around the divider. It ignores the size message's
// arguments, so it also serves the size message that a divider release posts.
#include "app/app_state.h"

LRESULT LayoutChildren(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int w = client.right, h = client.bottom, d = g_dividerX;
    // Moving a null handle does nothing, so no handle is tested.
    MoveWindow(g_hLeftPane, 0, 80, d - 2, h - 160, FALSE);
    MoveWindow(g_hRightPane, d + 2, 80, w - d - 2, h - 160, FALSE);
    MoveWindow(g_hCloseButton, w - 100, h - 50, 80, 26, FALSE);
    MoveWindow(g_hColorButton, w - 360, h - 50, 250, 26, FALSE);
    MoveWindow(g_hHeader, 0, 0, w, 80, FALSE);
    // The main window does not clip its children, so this repaints them as well.
    InvalidateRect(hwnd, &client, TRUE);
    return 0;
}
