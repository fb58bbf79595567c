// The one thing a pane does: fill its client area with its current color at every paint.
#include "app/app_state.h"

LRESULT PaintPane(HWND hwnd, const ColorTriple& color)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(MakeColorRef(color));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}
