// The main window procedure: each message it handles goes to its handler; the rest, including the
// system close command and system keys, go to DefWindowProcA.
#include "app/app_state.h"

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_DESTROY: return OnDestroy(hwnd);
    case WM_SIZE: return LayoutChildren(hwnd);
    case WM_PAINT: return OnPaint(hwnd);
    case WM_KEYDOWN: return OnKeyDown(hwnd, (UINT)wParam);
    case WM_COMMAND: return OnCommand(hwnd, (HWND)lParam);
    case WM_CTLCOLORSTATIC: return OnCtlColorStatic(hwnd, (HDC)wParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The system close path never runs the Close command, so the header brush is released here as
// well; the Close command nulls it after deleting it, so no path deletes it twice.
LRESULT OnDestroy(HWND hwnd)
{
    if (g_hHeaderBrush != NULL) {
        DeleteObject(g_hHeaderBrush);
        g_hHeaderBrush = NULL;
    }
    PostQuitMessage(0);
    return 0;
}
