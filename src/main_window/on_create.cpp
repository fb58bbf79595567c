// The creation handler: the five children and the icon. It works on the window it is given,
// since g_hMainWnd is stored only after CreateWindowExA returns.
#include "app/app_state.h"
#include "resource.h"

static HWND CreateChild(HWND parent, DWORD exStyle, LPCSTR className, DWORD style, int x, int y, int width, int height)
{
    return CreateWindowExA(exStyle, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, (HMENU)0,
                           g_hInst, NULL);
}

// A failed child keeps its null handle and is left out.
static void ShowChild(HWND child)
{
    if (child == NULL)
        return;
    ShowWindow(child, SW_SHOW);
    UpdateWindow(child);
}

static void ShowButton(HWND button, LPCSTR text)
{
    if (button == NULL)
        return;
    SetWindowTextA(button, text);
    ShowChild(button);
}

static void AttachIcon(HWND hwnd)
{
    g_hBigIcon = LoadIconA(g_hInst, MAKEINTRESOURCEA(IDI_APP));
    if (g_hBigIcon != NULL)
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, (LPARAM)g_hBigIcon);
}

// The program only simulates button focus: the color button is told it has it.
static void CreateColorButton(HWND hwnd, int width, int height)
{
    g_hColorButton = CreateChild(hwnd, 0, "Button", WS_TABSTOP, width - 360, height - 50, 250, 26);
    if (g_hColorButton == NULL)
        return;
    ShowButton(g_hColorButton, "Click To Change Window Color");
    SendMessageA(g_hColorButton, WM_SETFOCUS, 0, 0);
    g_hFocusButton = g_hColorButton;
}

LRESULT OnCreate(HWND hwnd)
{
    g_hSizeCursor = LoadCursorA(NULL, IDC_SIZEWE);
    g_dividerX = 200;
    RECT client;
    GetClientRect(hwnd, &client);
    int width = client.right, height = client.bottom;
    g_hLeftPane = CreateChild(hwnd, WS_EX_CLIENTEDGE, "Left Window", 0, 0, 80, 200, height - 160);
    ShowChild(g_hLeftPane);
    AttachIcon(hwnd);
    g_hRightPane = CreateChild(hwnd, WS_EX_CLIENTEDGE, "Right Window", 0, 202, 80, width - 202, height - 160);
    ShowChild(g_hRightPane);
    g_hHeader = CreateChild(hwnd, 0, "Static", SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS, 0, 0, width, 80);
    g_hCloseButton = CreateChild(hwnd, 0, "Button", WS_TABSTOP, width - 100, height - 50, 80, 26);
    ShowButton(g_hCloseButton, "Close");
    CreateColorButton(hwnd, width, height);
    return 0;
}
