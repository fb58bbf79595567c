// The "Left Window" class: a pane painted in g_leftColor.
#include "app/app_state.h"

LRESULT CALLBACK LeftPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: return PaintPane(hwnd, g_leftColor);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
