// The divider drag. While the button is held only an inverted tracking rectangle follows the
// pointer; the panes move once, on release, through the size handler.
#include "app/app_state.h"

// The pointer's x as an unsigned 16-bit number: left of the client area it is large, above 500.
static int PointerX(LPARAM lParam)
{
    return (int)LOWORD(lParam);
}

// Only x is tested: a press at the divider's x anywhere on the main window's surface hits it.
BOOL IsOnDivider(int x)
{
    return g_dividerX - 2 < x && x < g_dividerX + 2;
}

// Wider than the 4-pixel gap: its two leftmost columns lie inside the left pane.
RECT TrackRect(int dividerX, int clientHeight)
{
    RECT rect;
    SetRect(&rect, dividerX - 4, 80, dividerX + 2, clientHeight - 80);
    return rect;
}

// DrawFocusRect inverts, so drawing at the same place twice removes the rectangle.
static void DrawTracker(HDC dc, const RECT& client)
{
    RECT rect = TrackRect(g_dividerX, client.bottom);
    DrawFocusRect(dc, &rect);
}

static void DrawTrackerOn(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    DrawTracker(dc, client);
    ReleaseDC(hwnd, dc);
}

// The press has no range test and ignores wParam: any press in the hit zone starts a drag.
LRESULT OnLButtonDown(HWND hwnd, LPARAM lParam)
{
    g_dragging = IsOnDivider(PointerX(lParam)) ? 1 : 0;
    if (!g_dragging)
        return 0;
    SetCapture(hwnd);
    SetCursor(g_hSizeCursor);
    DrawTrackerOn(hwnd);
    return 0;
}

static void TrackTo(HWND hwnd, int x)
{
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    DrawTracker(dc, client);
    g_dividerX = x;
    DrawTracker(dc, client);
    ReleaseDC(hwnd, dc);
}

// A move outside 150..500 is dropped whole, so the divider never needs clamping. Shift, Ctrl or
// another button held (wParam not exactly MK_LBUTTON) freezes the divider without ending the drag.
LRESULT OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    int x = PointerX(lParam);
    if (x < 150 || x > 500)
        return 0;
    if (wParam == MK_LBUTTON && g_dragging)
        TrackTo(hwnd, x);
    if (IsOnDivider(x))
        SetCursor(g_hSizeCursor);
    return 0;
}

static void EndDrag(HWND hwnd)
{
    ReleaseCapture();
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    DrawTracker(dc, client);
    g_dragging = 0;
    ReleaseDC(hwnd, dc);
}

// Every release posts a size message, drag or not: the layout runs again and repaints everything.
LRESULT OnLButtonUp(HWND hwnd)
{
    if (g_dragging)
        EndDrag(hwnd);
    PostMessageA(hwnd, WM_SIZE, SIZE_RESTORED, 0);
    return 0;
}
