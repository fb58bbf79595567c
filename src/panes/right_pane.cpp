// The "Right Window" class: a pane painted in g_rightColor.
#include "app/app_state.h"

LRESULT CALLBACK RightPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: return PaintPane(hwnd, g_rightColor);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
