// The simulated button focus, the keys and the two commands. The program never gives a button
// the real keyboard focus; it only tells one of them to look focused.
#include "app/app_state.h"
#include "resource.h"

// Plain handle comparisons, color button first: a missing button's null handle takes part too.
static void MoveFocusLook()
{
    HWND next = NULL;
    if (g_hFocusButton == g_hColorButton)
        next = g_hCloseButton;
    else if (g_hFocusButton == g_hCloseButton)
        next = g_hColorButton;
    else
        return;
    SendMessageA(g_hFocusButton, WM_KILLFOCUS, 0, 0);
    SendMessageA(next, WM_SETFOCUS, 0, 0);
    g_hFocusButton = next;
}

// Sent synchronously, the same message a click produces: the dialog or the close path runs here.
static void PressFocusButton(HWND hwnd)
{
    if (IsWindowEnabled(g_hFocusButton))
        SendMessageA(hwnd, WM_COMMAND, 0, (LPARAM)g_hFocusButton);
}

// Every key is consumed; only Tab and Return do anything.
LRESULT OnKeyDown(HWND hwnd, UINT key)
{
    if (key == VK_TAB)
        MoveFocusLook();
    else if (key == VK_RETURN)
        PressFocusButton(hwnd);
    return 0;
}

// Nulled after deleting, so the destruction handler does not delete it again.
static void CloseMainWindow(HWND hwnd)
{
    DeleteObject(g_hHeaderBrush);
    g_hHeaderBrush = NULL;
    DestroyWindow(hwnd);
}

// Commands are told apart by their source handle; the id and notification code are not looked at.
LRESULT OnCommand(HWND hwnd, HWND source)
{
    if (source == g_hCloseButton)
        CloseMainWindow(hwnd);
    else if (source == g_hColorButton)
        DialogBoxParamA(g_hInst, MAKEINTRESOURCEA(IDD_RGB_VALUES), hwnd, ColorDlgProc, 0);
    return 0;
}
