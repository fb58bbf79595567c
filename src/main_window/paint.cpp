// The main window's paint handler and the header's color handler.
#include "app/app_state.h"

// Resetting the header text here is what restores the instruction after the color dialog.
LRESULT OnPaint(HWND hwnd)
{
    SetWindowTextA(g_hHeader, "To change the color of the window click on \"Click To Change Window Color\" button");
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(MakeColorRef(g_mainColor));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

// The header is the only static child: its text is the complement of the main color, on it.
LRESULT OnCtlColorStatic(HWND hwnd, HDC dc)
{
    SetTextColor(dc, InverseColorRef(g_mainColor));
    SetBkColor(dc, MakeColorRef(g_mainColor));
    if (g_hHeaderBrush != NULL)
        DeleteObject(g_hHeaderBrush);
    g_hHeaderBrush = CreateSolidBrush(MakeColorRef(g_mainColor));
    return (LRESULT)g_hHeaderBrush;
}
